// The physics sandbox: its bodies, the rising box slowed by damping, and the reported collision.
#include "src/ui/scene/PhysicsTestScene.h"
#include "common/SystemFixture.h"
#include "engine/physics/PhysicsBody.h"
#include "src/framework/display.h"
#include "src/ui/scene/SceneNames.h"
#include "src/ui/scene/SceneRegistry.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using testing_support::SystemTest;

namespace {

// Watches the physics sandbox through its console lines and its bodies. The sink set before each
// test gathers the lines that the scene writes when it is built, touched and left, and count()
// tells how often one appeared. One test enters the scene by its catalogue name and lets the boxes
// pass, the other moves a box into the rising one's way first.
class PhysicsTestSceneTest : public SystemTest {
  protected:
    void SetUp() override {
        setConsoleSink([this](const std::string& line) { lines.push_back(line); });
    }
    // Compares whole lines, so a line with anything added to the text is not counted.
    size_t count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
    std::vector<std::string> lines;
};

TEST_F(PhysicsTestSceneTest, EnteredByNameItBuildsAWeightlessWorldWithAFloorAndTwoBoxes) {
    registerScenes();
    // The name the catalogue gives is the name the scene switch knows.
    auto name = Command->getScene("PhysicsTestScene");
    ASSERT_TRUE(name);
    EXPECT_TRUE(display::isSceneRegistered(*name));
    display::enterScene(*name);
    app.step();
    auto* s = dynamic_cast<PhysicsTestScene*>(display::getRunningScene());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getName(), "PhysicsTestScene");
    EXPECT_EQ(count("PhysicsTestScene ctor"), 1u);
    EXPECT_EQ(s->getPhysicsWorld()->getGravity(), Vec2(0, 0));
    ASSERT_EQ(s->getPhysicsWorld()->getAllBodies().size(), 3u);
    auto* first = s->firstBox->getPhysicsBody<PhysicsBody>();
    auto* second = s->secondBox->getPhysicsBody<PhysicsBody>();
    EXPECT_EQ(s->firstBox->getContentSize(), Size(64, 64)) << "the box is the image's size";
    // The masks cross: the first box has category 1 and looks for 2, the second has 2 and looks
    // for 1, so each one's tests match the other.
    EXPECT_EQ((std::array{first->getCategoryBitmask(), first->getContactTestBitmask(),
                          first->getCollisionBitmask()}),
              (std::array{1u, 2u, 2u}));
    EXPECT_EQ((std::array{second->getCategoryBitmask(), second->getContactTestBitmask(),
                          second->getCollisionBitmask()}),
              (std::array{2u, 1u, 1u}));

    // Without gravity the resting box stays put and the rising one slows as v0 * exp(-t).
    app.stepSeconds(1);
    // After one second the speed is 300 / e, about 110, and the height 100 + 300 * 0.632, about
    // 290. The margin of 3 leaves room for stepwise integration.
    EXPECT_NEAR(second->getVelocity().y, 300 * std::exp(-1.0), 3);
    EXPECT_NEAR(s->secondBox->getPosition().y, 100 + 300 * (1 - std::exp(-1.0)), 3);
    EXPECT_NEAR(s->secondBox->getPosition().x, 300, 0.01);
    EXPECT_EQ(s->firstBox->getPosition(), Vec2(200, 400));
    // The boxes are 64 wide and centred on x 200 and 300, so a gap of 36 stays between them.
    EXPECT_EQ(count("PhysicsTestScene onContactBegin"), 0u) << "side by side the boxes never meet";

    display::enterScene(scenes::PHYSICS_TEST_SCENE);
    app.step();
    EXPECT_EQ(count("PhysicsTestScene onExit"), 1u);
}

TEST_F(PhysicsTestSceneTest, BoxesInOneColumnCollideAndTheContactIsReported) {
    auto s = std::make_shared<PhysicsTestScene>();
    // At x 310 the box spans 278 to 342 and overlaps the rising one's 268 to 332. It is moved
    // before the scene is shown, so no step runs with the old place.
    s->firstBox->setPosition(Vec2(310, 400));
    app.show(s);
    // The boxes touch when the lower centre reaches 400 - 64 = 336, after about 1.5 s. Unhindered
    // it would be near 385 after 3 s.
    app.stepSeconds(3);
    EXPECT_EQ(count("PhysicsTestScene onContactBegin"), 1u);
    EXPECT_GT(s->firstBox->getPosition().y, 400.5f) << "the struck box is pushed up";
    EXPECT_LE(s->secondBox->getPosition().y + 32, s->firstBox->getPosition().y - 32 + 1)
        << "the boxes push each other apart instead of passing through";
}

} // namespace
