// The window icon: the game's icon file is shown; a missing or unreadable file leaves the window as
// it was and says why.
#include "engine/render/WindowIcon.h"

#include "native/NativeTestUtil.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(WindowIcon, TakesTheGamesIconAndWarnsAboutFilesItCannotRead) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    native_test::Warnings warnings;
    EXPECT_TRUE(engine::setWindowIcon(w, PIPPALO_SOURCE_DIR "/res/images/app_icon.png"));
    EXPECT_TRUE(warnings.lines().empty());
    EXPECT_FALSE(engine::setWindowIcon(w, PIPPALO_SOURCE_DIR "/res/images/no_such_icon.png"));
    EXPECT_FALSE(engine::setWindowIcon(w, PIPPALO_SOURCE_DIR "/res/Begin_Panel.json"));
    EXPECT_EQ(warnings.count("cannot read the window icon"), 2);
    EXPECT_EQ(warnings.count("no_such_icon.png"), 1);
    EXPECT_FALSE(engine::setWindowIcon(nullptr, PIPPALO_SOURCE_DIR "/res/images/app_icon.png"));
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
