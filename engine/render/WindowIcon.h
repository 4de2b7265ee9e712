// The picture a window shows in the title bar, the task bar and the window switcher.
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

/// Shows the image file at imagePath (any format SDL_image reads) as the window's icon; warns and
/// returns false when the file cannot be read, leaving the window as it was.
bool setWindowIcon(SDL_Window* window, const std::string& imagePath);

} // namespace engine
