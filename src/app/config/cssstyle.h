// The style-sheet table: the style sets of marked-up texts by name.
#pragma once

#include "src/framework/mComponent/StyleRecord.h"

#include <map>
#include <string>

/// Style sets by name. "alter" serves the alert's message and the scrolling message; it defines at
/// least the classes the localised texts use: "red", "green", "greend" and "green_32".
extern const std::map<std::string, StyleSet> cssstyle;

/// The named style set, or nothing.
std::optional<StyleSet> getStyleSet(const std::string& name);
