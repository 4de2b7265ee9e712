// The connection manager's default notice handler: a request that timed out is told to the player.
#include "src/app/connect/ConnectManager.h"

#include "common/SystemFixture.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/MUIAlter.h"
#include "src/framework/mComponent/MUILoading.h"

#include <algorithm>

using namespace engine;

namespace {

// Lets a loading layer outlast its time-out over a bare scene, then searches that scene's direct
// children for the alert. TearDown hides both through static calls, so neither reaches the next
// test.
class ConnectManagerTest : public testing_support::SystemTest {
  protected:
    void SetUp() override { app.show(display::newScene("Waiting")); }
    void TearDown() override {
        MUILoading::hide();
        MUIAlter::hideAll();
    }
};

TEST_F(ConnectManagerTest, DefaultNoticeHandlerTellsThePlayer) {
    // An empty handler leaves the default one in charge, so the alert found below is its work.
    ConnectManager::setNoticeHandler({});
    display::showLoading();
    app.stepSeconds(18.1);
    auto alerts = display::getRunningScene()->getChildren();
    bool alert = std::any_of(alerts.begin(), alerts.end(),
                             [](const NodePtr& n) { return n->getDescription() == "MUIAlter"; });
    EXPECT_TRUE(alert);
}

} // namespace
