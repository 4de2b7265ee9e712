// Fuzz target for the atlas reader: any bytes are either a whole atlas or rejected with no frame added.
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Malformed input is the point here: keep its warnings quiet.
    static const bool quiet = [] {
        engine::setWarningSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    static const engine::TexturePtr texture =
        engine::Texture::solid(64, 64, engine::Color4B(255, 255, 255, 255));

    engine::SpriteFrameCache cache;
    const std::string name = "fuzz/input.plist";
    bool ok = cache.addSpriteFramesWithContent(std::string(reinterpret_cast<const char*>(data), size), name,
                                               texture);
    if (ok != cache.isSpriteFramesWithFileLoaded(name) || (!ok && cache.size() != 0)) {
        std::fprintf(stderr, "atlas reader: %s but %zu frames kept\n", ok ? "accepted" : "rejected",
                     cache.size());
        std::abort();
    }
    cache.removeSpriteFramesFromFile(name);
    if (cache.size() != 0) {
        std::fprintf(stderr, "atlas reader: %zu frames left after removing the atlas\n", cache.size());
        std::abort();
    }
    return 0;
}
