// Small helpers shared by the drawing tests: test textures, colours and pixel assertions.
#pragma once

#include "common/Headless.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>

namespace render_test {

inline constexpr engine::Color4B kBlack(0, 0, 0, 255);
inline constexpr engine::Color4B kRed(255, 0, 0, 255);
inline constexpr engine::Color4B kGreen(0, 255, 0, 255);
inline constexpr engine::Color4B kBlue(0, 0, 255, 255);
inline constexpr engine::Color4B kYellow(255, 255, 0, 255);
inline constexpr engine::Color4B kMagenta(255, 0, 255, 255);
inline constexpr engine::Color4B kWhite(255, 255, 255, 255);

/// A w x h texture whose quarters differ (red, green on top; blue, yellow below), so turns and mirrors show.
inline engine::TexturePtr quadrantTexture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto fill = [&](int x, int y, int fw, int fh, engine::Color4B c) {
        SDL_Rect r{x, y, fw, fh};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    };
    fill(0, 0, w / 2, h / 2, kRed);
    fill(w / 2, 0, w - w / 2, h / 2, kGreen);
    fill(0, h / 2, w / 2, h - h / 2, kBlue);
    fill(w / 2, h / 2, w - w / 2, h - h / 2, kYellow);
    return engine::Texture::fromSurface(s);
}

inline std::string str(engine::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

/// The colour at a design point of the last frame is `want`, within rounding.
inline ::testing::AssertionResult pixelIs(testing_support::Headless& app, int x, int y, engine::Color4B want,
                                          int tolerance = 3) {
    engine::Color4B got = app.pixel(x, y);
    if (testing_support::near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is " << str(got) << ", expected " << str(want);
}

} // namespace render_test
