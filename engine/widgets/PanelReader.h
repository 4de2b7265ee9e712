// Builds widget trees from panel files: our own JSON format, documented in PANELS.md next to this file.
#pragma once

#include "engine/widgets/Widget.h"

#include <string>

namespace engine::widgets {

/// Reads panels. Problems are reported as warnings naming the file: a malformed file gives no panel;
/// an unknown widget type skips that widget; a missing image leaves that image empty.
class PanelReader {
  public:
    /// Reads a panel file (found through FileUtils); null when it is missing or malformed. The
    /// panel's design size is written to `designSize` when given.
    static WidgetPtr load(const std::string& file, Size* designSize = nullptr);
    /// Reads a panel from text; `name` is used in warnings.
    static WidgetPtr loadFromString(const std::string& json, const std::string& name,
                                    Size* designSize = nullptr);
};

} // namespace engine::widgets
