// Screenshots: the frame is encoded in memory, then written as a whole through a durable write, so a
// full disk gives an error instead of an empty file reported as saved.
#include "engine/base/DurableFile.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

namespace {
/// SDL_RWops callbacks that append to a std::string.
size_t appendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 stringRwSize(SDL_RWops* rw) {
    return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}
Sint64 stringRwSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only telling the position is needed (the writer appends).
    Sint64 end = stringRwSize(rw);
    return (whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0 ? end : -1;
}
int stringRwClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
} // namespace

bool Renderer::encodeScreenshot(std::string& png) {
    PixelImage img = readPixels();
    if (img.width == 0) {
        warn("screenshot: this renderer keeps no pixels");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32,
                                                        img.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* rw = s ? SDL_AllocRW() : nullptr;
    if (!rw) {
        if (s) SDL_FreeSurface(s);
        warn(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    png.clear();
    rw->hidden.unknown.data1 = &png;
    rw->write = appendToString;
    rw->size = stringRwSize;
    rw->seek = stringRwSeek;
    rw->close = stringRwClose;
    bool ok = IMG_SavePNG_RW(s, rw, 1) == 0;
    SDL_FreeSurface(s);
    if (!ok) warn(std::string("screenshot: could not encode the picture: ") + SDL_GetError());
    return ok;
}

bool Renderer::saveScreenshot(const std::string& path) {
    std::string png, error;
    if (!encodeScreenshot(png)) return false;
    if (writeFileReplacing(path, png, error)) return true;
    warn("screenshot: nothing saved to " + path + ": " + error);
    return false;
}

} // namespace engine
