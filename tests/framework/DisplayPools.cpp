// Display pools keep nodes alive off the scene graph until someone takes them out or clears them.
#include "src/framework/DisplayPools.h"
#include "common/FrameworkFixture.h"

#include <set>

using testing_support::FrameworkTest;

// Puts nodes into named pools and uses a weak pointer to see whether the pool still owns them.
// Taking a node out hands its ownership to the caller, while removePool and clearPool let go of
// nodes still inside.
TEST_F(FrameworkTest, PoolsKeepTheirObjectsAliveUntilTakenOrCleared) {
    EXPECT_EQ(DisplayPools::getPool("never"), nullptr);
    std::weak_ptr<engine::Node> watch;
    {
        auto a = engine::Node::create(), b = engine::Node::create();
        watch = a;
        DisplayPools::addPool("Ball", a);
        DisplayPools::addPool("Ball", b);
        DisplayPools::addPool("", engine::Node::create());
        // A null node is not stored, so the count for "Ball" below is 2 and not 3.
        DisplayPools::addPool("Ball", nullptr);
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(DisplayPools::count("Ball"), 2u);
    // Collecting the addresses shows that two different nodes came out, not one node twice.
    std::set<engine::Node*> out;
    for (int i = 0; i < 2; ++i) {
        auto n = DisplayPools::getPool("Ball");
        ASSERT_NE(n, nullptr);
        out.insert(n.get());
    }
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(DisplayPools::getPool("Ball"), nullptr);
    EXPECT_TRUE(watch.expired()) << "the caller held the last reference";

    auto c = engine::Node::create();
    watch = c;
    // The move gives the test's own reference away, so removePool drops the last one and the weak
    // pointer expires.
    DisplayPools::addPool("Ball", std::move(c));
    DisplayPools::removePool("Ball");
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(DisplayPools::getPool("Ball"), nullptr);
    DisplayPools::addPool("Ball", engine::Node::create());
    DisplayPools::addPool("Star", engine::Node::create());
    DisplayPools::clearPool();
    EXPECT_EQ(DisplayPools::getPool("Ball"), nullptr);
    EXPECT_EQ(DisplayPools::getPool("Star"), nullptr);
}
