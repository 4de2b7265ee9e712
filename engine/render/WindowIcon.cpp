// The window's icon, read from an image file.
#include "engine/render/WindowIcon.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

bool setWindowIcon(SDL_Window* window, const std::string& imagePath) {
    if (!window) return false;
    SDL_Surface* icon = IMG_Load(imagePath.c_str());
    if (!icon) {
        warn("cannot read the window icon " + imagePath + ": " + IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

} // namespace engine
