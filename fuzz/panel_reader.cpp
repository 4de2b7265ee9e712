// Fuzz target for the panel reader: any bytes give a widget tree or nothing, never a crash; a tree
// holds no deeper nesting than the reader allows and only finite positions and sizes.
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/PanelReader.h"
#include "fuzz/FuzzTarget.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A headless director once per process: widgets reach the texture and frame caches.
bool setUpEngine() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    d->setRenderer(engine::createNullRenderer(engine::Size(640, 960)));
    // Malformed input is the point here: keep its warnings quiet.
    engine::setWarningSink([](const std::string&) {});
    return true;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "panel reader: %s\n", what);
    std::abort();
}

void walk(const engine::Node& n, int depth) {
    // The root, 64 levels of nesting below it, and the inner nodes a widget builds for itself.
    if (depth > 80) fail("a tree deeper than the nesting limit");
    const engine::Vec2 p = n.getPosition();
    const engine::Size s = n.getContentSize();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(s.width) || !std::isfinite(s.height))
        fail("a position or size that is not finite");
    for (auto& c : n.getChildren())
        walk(*c, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUpEngine();
    (void)ready;
    engine::Size design;
    auto root = engine::widgets::PanelReader::loadFromString(
        std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", &design);
    if (root) {
        if (!std::isfinite(design.width) || !std::isfinite(design.height) || design.width < 0 ||
            design.height < 0)
            fail("a design size that is not a finite size");
        walk(*root, 0);
    }
    return 0;
}
