// Frame animations on sprites: when frames change, loops, and the restore flag.
#include "engine/actions/Actions.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include "ActionsFixture.h"

#include <string>
#include <vector>

using namespace engine;
using testing_support::ActionsTest;

namespace {
// Name and size both mark the frame: shown() reads the name back, and the content size proves that
// the sprite took on the frame's dimensions too.
SpriteFramePtr makeFrame(const std::string& name, int size) {
    auto f = SpriteFrame::fromTexture(Texture::solid(size, size, Color4B(255, 0, 0, 255)));
    f->name = name;
    return f;
}

class AnimateTest : public ActionsTest {
  protected:
    void SetUp() override {
        // The base set-up has to run first, because it creates the scene that the sprite is added
        // to.
        ActionsTest::SetUp();
        sprite = Sprite::createWithSpriteFrame(makeFrame("original", 8));
        scene->addChild(sprite);
        // Three frames of 0.1 s: frame k shows from step 6k on.
        anim = Animation::create({makeFrame("a", 10), makeFrame("b", 12), makeFrame("c", 14)}, 0.1f);
    }
    std::string shown() const { return sprite->getResourceName(); }
    /// The frame shown after each of n steps.
    std::vector<std::string> record(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            app.step(1);
            out.push_back(shown());
        }
        return out;
    }

    SpritePtr sprite;
    AnimationPtr anim;
};

// Spells the runs out as one entry per step, so {"a", 2}, {"b", 1} becomes a, a, b and compares
// directly with what record() returns.
std::vector<std::string> expected(std::initializer_list<std::pair<const char*, int>> runs) {
    std::vector<std::string> out;
    for (auto& [name, n] : runs)
        out.insert(out.end(), size_t(n), name);
    return out;
}
} // namespace

TEST_F(AnimateTest, FramesChangeAtExactMultiplesOfTheDelayThroughEveryLoop) {
    anim->setLoops(2);
    auto animate = Animate::create(anim);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    EXPECT_EQ(shown(), "a") << "the first frame shows as soon as the action starts";
    // Two loops of 18 steps end on step 36. The first run of "a" has 5 entries because step 6
    // already shows "b". The last "c" covers steps 30 to 40: six while the action runs and five
    // after it has ended.
    EXPECT_EQ(record(40), expected({{"a", 5}, {"b", 6}, {"c", 6}, {"a", 6}, {"b", 6}, {"c", 11}}));
    EXPECT_EQ(sprite->getContentSize(), Size(14, 14));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, TheRestoreFlagBringsBackTheOriginalFrameWhenItEndsOrIsStopped) {
    anim->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(anim));
    EXPECT_EQ(record(18), expected({{"a", 5}, {"b", 6}, {"c", 6}, {"original", 1}}));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));

    auto forever = sprite->runAction(RepeatForever::create(Animate::create(anim)));
    EXPECT_EQ(record(24), expected({{"a", 5}, {"b", 6}, {"c", 6}, {"a", 6}, {"b", 1}}))
        << "between loops the first frame follows the last with nothing in between";
    sprite->stopAction(forever);
    EXPECT_EQ(shown(), "original");

    // The delay takes 3 steps, so by step 5 the animation has begun and shows "a". The frame it
    // found at that moment, and must bring back, is still "original".
    sprite->runAction(Sequence::create(DelayTime::create(0.05f), Animate::create(anim)));
    app.step(5);
    EXPECT_EQ(shown(), "a");
    sprite->removeFromParent(); // clean-up stops it too
    EXPECT_EQ(shown(), "original");
}

TEST_F(AnimateTest, WithoutTheFlagTheLastFrameStaysAndTheFlagIsTakenWhenTheActionIsMade) {
    auto before = Animate::create(anim);
    anim->setRestoreOriginalFrame(true);
    sprite->runAction(before);
    app.step(20);
    EXPECT_EQ(shown(), "c");
    // This action is made with the flag on, but it starts while "c" is showing. Stopping it
    // therefore brings back "c", not the sprite's very first frame.
    auto after = sprite->runAction(Animate::create(anim));
    app.step(3);
    sprite->stopAction(after);
    EXPECT_EQ(shown(), "c") << "restores the frame it found when it started";
}

TEST_F(AnimateTest, ADestroyedSpriteOrANodeThatIsNoSpriteIsSafe) {
    anim->setRestoreOriginalFrame(true);
    std::weak_ptr<Sprite> watch = sprite;
    sprite->runAction(Animate::create(anim));
    app.step(3);
    sprite->removeFromParent(false); // no clean-up: the action is still there when the sprite dies
    // The fixture held the last reference, so the sprite dies here; the weak pointer proves it
    // before the following steps run with the target gone.
    sprite.reset();
    EXPECT_TRUE(watch.expired());
    app.step(20);

    // A plain node has no frame to change, and the second action has no animation at all. Both
    // must still finish and leave the node without running actions.
    node->runAction(Animate::create(anim));
    node->runAction(Animate::create(nullptr));
    app.step(20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(app.warnings().empty());
}
