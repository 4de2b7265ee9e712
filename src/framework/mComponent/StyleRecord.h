// Style records of marked-up text: what a `class` attribute of the markup stands for.
#pragma once

#include "engine/base/Types.h"

#include <map>
#include <optional>
#include <string>

/// A style record: font name, font size and colour, each optional (the label's defaults fill in).
struct StyleRecord {
    std::optional<std::string> name;
    std::optional<float> size;
    std::optional<engine::Color3B> color;
};

/// A style set: style records by class name.
using StyleSet = std::map<std::string, StyleRecord>;
