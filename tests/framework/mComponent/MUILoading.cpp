// The loading layer: one at a time, the delayed build, touch blocking, the turning light, both
// time-outs and their order of consequences, and cancellation with the scene.
#include "src/framework/mComponent/MUILoading.h"

#include "common/ExitRecordingCashier.h"
#include "common/FrameworkFixture.h"
#include "common/RecordingPortServer.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/ScrollScreenMsg.h"

using namespace engine;
using testing_support::FrameworkTest;

namespace {

class LoadingTest : public FrameworkTest {
  protected:
    void SetUp() override {
        cashier = std::make_shared<testing_support::ExitRecordingCashier>();
        native::Cashier::setInstance(cashier);
        server = std::make_shared<testing_support::RecordingPortServer>();
        native::PortServerInstance::setInstance(server);
        services->onNotice = [this](int code) {
            // What must already have happened when the notice arrives.
            notices.push_back(
                {code, MUILoading::current() == nullptr, cashier->calls.size(), server->closes});
        };
        scene = display::newScene("Waiting");
        app.show(scene);
    }
    void TearDown() override {
        // Hidden first, so that no layer is left waiting for its time-out once the recording
        // instances are taken away.
        MUILoading::hide();
        native::Cashier::setInstance(nullptr);
        native::PortServerInstance::setInstance(nullptr);
    }
    struct Notice {
        int code;
        bool layerGone;
        size_t cashierCalls;
        int closes;
    };
    std::shared_ptr<testing_support::ExitRecordingCashier> cashier;
    std::shared_ptr<testing_support::RecordingPortServer> server;
    std::vector<Notice> notices;
    ScenePtr scene;
};

} // namespace

TEST_F(LoadingTest, OneLayerAtATopOrderThatBlocksTouches) {
    int clicks = 0;
    display::getFrameCache().addSpriteFramesWithFile("res/images/tips.plist");
    auto under = display::newButton("tips_button_1.png");
    under->setPosition(320, 480);
    under->addClickEventListener([&](widgets::Widget*) { ++clicks; });
    scene->addChild(under);

    display::showLoading();
    auto first = MUILoading::current();
    ASSERT_TRUE(first);
    // Well above the alerts, whose orders start at TOP_ORDER, so the layer also covers an open
    // alert.
    EXPECT_EQ(first->getLocalZOrder(), TOP_ORDER + 200);
    // A second show while a layer is up changes nothing: the same object stays current, and one
    // close is enough to remove it.
    display::showLoading(std::string("ignored"), true);
    EXPECT_EQ(MUILoading::current(), first);
    app.tap(320, 480);
    EXPECT_EQ(clicks, 0);
    display::closeLoading();
    EXPECT_FALSE(MUILoading::current());
    display::closeLoading(); // nothing to close: nothing happens
    // The same tap now clicks, which proves that the button was in reach and that the layer had
    // held the earlier tap back.
    app.tap(320, 480);
    EXPECT_EQ(clicks, 1);
}

// A delayed layer takes touches from the start but has no background or picture until half a
// second has passed, so short waits cause no flicker.
TEST_F(LoadingTest, DelayedLayerHiddenEarlyNeverShows) {
    display::showLoading(std::nullopt, false, true);
    auto l = MUILoading::current();
    ASSERT_TRUE(l);
    EXPECT_FALSE(l->isBuilt());
    EXPECT_FALSE(l->isBackGroundColorEnabled());
    EXPECT_TRUE(l->isTouchEnabled());
    app.stepSeconds(0.3);
    EXPECT_FALSE(l->isBuilt());
    display::closeLoading();
    // Runs past the half second. `l` keeps the hidden layer alive, so it can still be asked
    // whether the pending build ran after all.
    app.stepSeconds(1);
    EXPECT_FALSE(l->isBuilt());
    EXPECT_TRUE(notices.empty());
    // Without hiding it, the visible part comes after half a second.
    display::showLoading(std::nullopt, false, true);
    auto d = MUILoading::current();
    app.stepSeconds(0.45);
    EXPECT_FALSE(d->isBuilt());
    app.stepSeconds(0.1);
    EXPECT_TRUE(d->isBuilt());
    EXPECT_EQ(d->getBackGroundColorOpacity(), 200);
}

TEST_F(LoadingTest, LightTurnsInEighthsOfATurn) {
    display::showLoading();
    auto l = MUILoading::current();
    ASSERT_EQ(l->getChildrenCount(), 2u);
    auto light = l->getChildren()[1];
    EXPECT_EQ(light->getInspectFrame(), "public_loading_light.png");
    app.step(12);
    // One move of 45 degrees takes 12 frames, and eight moves make a full turn.
    EXPECT_FLOAT_EQ(light->getRotation(), 45);
    EXPECT_TRUE(app.screenshot(::testing::TempDir() + "loading_960.png"));
    app.step(12 * 7);
    // The full turn ends at 360 and is not folded to 0. The next move must start from 0 again, or
    // it would reach 405 instead of 45.
    EXPECT_FLOAT_EQ(light->getRotation(), 360);
    app.step(12);
    EXPECT_FLOAT_EQ(light->getRotation(), 45);
}

TEST_F(LoadingTest, ServerTimeoutHidesThenLogsOutClosesAndNotifiesInOrder) {
    display::showLoading(std::string("通信中"));
    // The two waits add up to 18.1 s and so enclose the 18 s limit.
    app.stepSeconds(17.9);
    EXPECT_TRUE(MUILoading::current());
    EXPECT_TRUE(cashier->calls.empty());
    app.stepSeconds(0.2);
    EXPECT_FALSE(MUILoading::current());
    EXPECT_EQ(cashier->calls, std::vector<std::string>{"logout"});
    EXPECT_EQ(server->closes, 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].code, 111);
    // These three values were copied inside the notice, so they prove that hiding, logging out and
    // closing the server had all happened before it was sent.
    EXPECT_TRUE(notices[0].layerGone);
    EXPECT_EQ(notices[0].cashierCalls, 1u);
    EXPECT_EQ(notices[0].closes, 1);
}

TEST_F(LoadingTest, DelayedTimeoutEndsHalfASecondLater) {
    display::showLoading(std::nullopt, false, true);
    // The 18 s start only when the delayed part is built, so the limit is 0.5 + 18 = 18.5 s,
    // between the 18.4 and 18.6 s checked here.
    app.stepSeconds(18.4);
    EXPECT_TRUE(MUILoading::current());
    app.stepSeconds(0.2);
    EXPECT_FALSE(MUILoading::current());
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(LoadingTest, PaymentTimeoutShowsAMessageInstead) {
    // The second argument selects the 60 s limit. When it runs out, the player gets a scrolling
    // message but stays logged in, with no notice sent.
    display::showLoading(std::nullopt, true);
    app.stepSeconds(59.9);
    EXPECT_TRUE(MUILoading::current());
    EXPECT_TRUE(ScrollScreenMsg::holders().empty());
    app.stepSeconds(0.2);
    EXPECT_FALSE(MUILoading::current());
    EXPECT_EQ(ScrollScreenMsg::holders().size(), 1u);
    EXPECT_TRUE(cashier->calls.empty());
    EXPECT_TRUE(notices.empty());
}

TEST_F(LoadingTest, ReplacingTheSceneCancelsTheTimeout) {
    display::showLoading();
    app.stepSeconds(1);
    app.show(display::newScene("Next"));
    EXPECT_FALSE(MUILoading::current());
    // Together with the second already spent, this passes the 18 s limit, so a time-out that had
    // survived its scene would show up in the recorders.
    app.stepSeconds(20);
    EXPECT_TRUE(cashier->calls.empty());
    EXPECT_TRUE(notices.empty());
    // The next show builds a new layer.
    display::showLoading();
    EXPECT_TRUE(MUILoading::current());
}
