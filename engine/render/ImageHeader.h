// The pixel size an image file declares in its header, read without decoding the image.
#pragma once

#include "engine/base/Types.h"

#include <optional>
#include <string>

namespace engine {

/// Width and height of a PNG or JPEG file found by name through the file look-up; nothing for a
/// missing file, another format or a damaged header.
std::optional<Size> readImageSize(const std::string& name);

} // namespace engine
