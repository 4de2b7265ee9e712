// Start-up as the player sees it: the entry point shows the logo on white while the real native
// loader brings the start images in, then the title with the terms on the first run; at both
// design heights.
#include "common/SystemFixture.h"
#include "engine/core/Director.h"
#include "native/NoticeToolkit.h"
#include "native/desktop/DesktopNoticeToolkit.h"
#include "src/framework/display.h"
#include "src/framework/studio/UILayerExtend.h"
#include "src/gameInit.h"
#include "src/main.h"
#include "src/ui/scene/login/BeginScene.h"
#include "src/ui/scene/login/LoadingScene.h"

using namespace engine;
using testing_support::SystemTest;

namespace {

class StartupTest : public SystemTest, public ::testing::WithParamInterface<int> {
  protected:
    StartupTest() : SystemTest(GetParam()) {
        // The real loader, decoding on the texture cache's worker.
        native::NoticeToolkit::setInstance(std::make_shared<native::desktop::DesktopNoticeToolkit>());
        resetGameInit();
    }
    ~StartupTest() override {
        resetGameInit();
        native::NoticeToolkit::setInstance(nullptr);
    }
    /// One frame after the decodes asked for so far have finished, so every run takes the same path.
    void frame() {
        Director::getInstance()->getTextureCache().waitForAsync();
        app.step();
    }
    std::string running() const {
        Scene* s = display::getRunningScene();
        return s ? s->getName() : "";
    }
};

TEST_P(StartupTest, LogoOnWhiteThenTheTitleWithTheTerms) {
    pippalo::main();
    ASSERT_EQ(running(), "LoadingScene");
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(testing_support::near(app.pixel(10, 10), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(testing_support::near(app.pixel(320, 60 + 23), Color4B(255, 255, 255, 255)))
        << "the bar is hidden";
    Color4B logo = app.pixel(320, int(UI_VSIZE.h / 2));
    EXPECT_FALSE(testing_support::near(logo, Color4B(255, 255, 255, 255))) << "the logo sits in the middle";

    int frames = 30;
    while (running() != "BeginScene" && frames < 600) {
        frame();
        ++frames;
    }
    ASSERT_EQ(running(), "BeginScene") << "after " << frames << " frames";
    EXPECT_GE(frames, 50 + 52 + 90) << "the bar paces the load";
    EXPECT_EQ(LoadingScene::retainedTextures().size() % 7, 0u);

    auto* title = static_cast<BeginScene*>(display::getRunningScene());
    ASSERT_TRUE(title->jsonLayout);
    EXPECT_FLOAT_EQ(title->jsonLayout->getContentSize().height, UI_VSIZE.h) << "the panel of this height";
    for (int i = 0; i < 20; ++i)
        frame();
    ASSERT_TRUE(title->treaty) << "a first run shows the terms";
    ASSERT_TRUE(title->treaty->basepanel && title->treaty->basepanel->getParent());

    auto ok = UILayerExtend::getChild(title->treaty->basepanel.get(), "btn_ok");
    ASSERT_TRUE(ok);
    Vec2 at = ok->convertToWorldSpace(Vec2(ok->getContentSize().width / 2, ok->getContentSize().height / 2));
    app.tap(at.x, at.y);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_FALSE(title->treaty->basepanel->getParent());
    EXPECT_FALSE(testing_support::near(app.pixel(320, int(UI_VSIZE.h / 2)), Color4B(255, 255, 255, 255)));
}

INSTANTIATE_TEST_SUITE_P(Heights, StartupTest, ::testing::Values(960, 1136));

} // namespace
