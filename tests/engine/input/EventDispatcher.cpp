// Touch and key delivery: who hears a touch first, swallowing, claims, removal mid-dispatch, priorities.
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include "common/Headless.h"

#include <string>
#include <vector>

using namespace engine;
using testing_support::HeadlessTest;

namespace {

using Log = std::vector<std::string>;

// A 100 x 100 node at (x, y) whose listener claims touches inside it and logs every phase.
struct Box {
    NodePtr node = Node::create();
    std::shared_ptr<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();

    // Every box of a test writes to the same log, which so shows the order across boxes. The log
    // is captured by reference and must outlive the listener's last call; the name is copied.
    Box(const std::string& name, float x, float y, bool swallow, Log& log) {
        node->setContentSize(Size(100, 100));
        node->setPosition(x, y);
        listener->setSwallowTouches(swallow);
        // A raw pointer, so the listener does not keep its node alive. The removal test needs the
        // node to die with its last outside reference.
        Node* n = node.get();
        listener->onTouchBegan = [&log, name, n](Touch& t) {
            // Converting to node space lets the same rectangle serve a box at any position. The
            // result is the claim: a listener that returns false hears no later phase of this
            // touch.
            bool inside = Rect(0, 0, 100, 100).containsPoint(n->convertToNodeSpace(t.getLocation()));
            log.push_back(name + (inside ? ":began" : ":missed"));
            return inside;
        };
        listener->onTouchMoved = [&log, name](Touch& t) {
            log.push_back(name + ":moved" + std::to_string(t.getId()));
        };
        listener->onTouchEnded = [&log, name](Touch& t) {
            log.push_back(name + ":ended" + std::to_string(t.getId()));
        };
        listener->onTouchCancelled = [&log, name](Touch&) { log.push_back(name + ":cancelled"); };
    }
    // Separate from the constructor, so a test can register the listener before or after the node
    // is in a scene.
    void listen() {
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                             node.get());
    }
};

EventDispatcher& dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

} // namespace

TEST_F(HeadlessTest, TheTopmostNodeHearsATouchFirstAndSwallowingHidesItFromThoseBelow) {
    Log log;
    auto scene = Scene::create();
    // low covers 0 to 100 and high 50 to 150 in both directions, so 75 lies in both and 25 only in
    // low.
    Box low("low", 0, 0, true, log), high("high", 50, 50, true, log);
    scene->addChild(low.node);
    scene->addChild(high.node); // drawn later: on top
    low.listen();
    high.listen();
    app.show(scene);

    app.touchDown(75, 75); // both cover it
    app.touchMove(80, 80);
    app.touchUp(80, 80);
    // low does not even log a miss: a swallowed touch is not offered further down.
    EXPECT_EQ(log, (Log{"high:began", "high:moved0", "high:ended0"}));

    log.clear();
    app.tap(25, 25); // only the low one covers it; the high one is asked first and declines
    // Swallowing takes effect only with a claim, so the touch that high declines goes on to low.
    EXPECT_EQ(log, (Log{"high:missed", "low:began", "low:ended0"}));

    // Drawing order, not the order of adding, decides.
    log.clear();
    // Changes the drawing order after both listeners were registered, so an order fixed at
    // registration would give the wrong result.
    low.node->setLocalZOrder(1);
    app.tap(75, 75);
    EXPECT_EQ(log, (Log{"low:began", "low:ended0"}));
}

TEST_F(HeadlessTest, WithoutSwallowingEveryClaimantHearsTheTouchAndOnlyClaimantsHearTheRest) {
    Log log;
    auto scene = Scene::create();
    Box low("low", 0, 0, false, log), high("high", 50, 50, false, log), far("far", 300, 300, false, log);
    scene->addChild(low.node);
    // Added before high but with z order -1, which puts it below the others, so it is asked last.
    scene->addChild(far.node, -1);
    scene->addChild(high.node);
    low.listen();
    high.listen();
    far.listen();
    app.show(scene);
    app.touchDown(75, 75);
    app.touchMove(76, 76);
    app.touchUp(76, 76);
    EXPECT_EQ(log, (Log{"high:began", "low:began", "far:missed", "high:moved0", "low:moved0", "high:ended0",
                        "low:ended0"}));

    // Two fingers, each claimed by a different node: every phase goes to its own claimant.
    log.clear();
    // The last argument is the touch's id, which the log shows after "moved" and "ended". Claims
    // are kept for each id, so low hears nothing more of finger 2 after missing it.
    app.touchDown(25, 25, 1);
    app.touchDown(350, 350, 2);
    app.touchMove(26, 26, 1);
    app.touchMove(351, 351, 2);
    app.touchUp(351, 351, 2);
    app.touchUp(26, 26, 1);
    EXPECT_EQ(log, (Log{"high:missed", "low:began", "far:missed", "high:missed", "low:missed", "far:began",
                        "low:moved1", "far:moved2", "far:ended2", "low:ended1"}));
    // A touch is dropped when it ends, here with the second finger lifting first.
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
}

TEST_F(HeadlessTest, ListenersRemovedDuringDispatchAreSkippedSafely) {
    Log log;
    auto scene = Scene::create();
    Box low("low", 0, 0, false, log), high("high", 0, 0, false, log);
    scene->addChild(low.node);
    scene->addChild(high.node);
    low.listen();
    high.listen();
    app.show(scene);
    // The top listener removes the one below, its own listener and its own node while it is called.
    auto original = high.listener->onTouchBegan;
    // The callback below captures by reference and high.node is emptied before the touch, so it
    // needs a pointer of its own.
    Node* highRaw = high.node.get();
    high.listener->onTouchBegan = [&, original, highRaw](Touch& t) {
        // Has to come first: it uses the node, which is destroyed once the scene lets go of it.
        bool claimed = original(t);
        dispatcher().removeEventListener(low.listener);
        dispatcher().removeEventListener(high.listener);
        highRaw->removeFromParent(); // the scene held the last reference
        return claimed;
    };
    std::weak_ptr<Node> highNode = high.node;
    high.node.reset();
    app.touchDown(50, 50);
    app.touchUp(50, 50);
    // low was removed before its turn came, and high hears no end although it claimed the touch,
    // as its listener is gone.
    EXPECT_EQ(log, (Log{"high:began"}));
    EXPECT_TRUE(highNode.expired());
    log.clear();
    app.tap(50, 50);
    EXPECT_TRUE(log.empty());
}

TEST_F(HeadlessTest, FixedPrioritiesGoBeforeOrAfterTheSceneAndAllAtOnceHearsWhatIsNotSwallowed) {
    Log log;
    auto scene = Scene::create();
    Box box("node", 0, 0, false, log);
    scene->addChild(box.node);
    box.listen();
    app.show(scene);
    // These listeners look at no position, so they answer a touch anywhere, and claim is returned
    // as it is.
    auto fixed = [&](const std::string& name, bool claim, bool swallow) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [&log, name, claim](Touch&) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchEnded = [&log, name](Touch&) { log.push_back(name + ":ended"); };
        return l;
    };
    auto late = fixed("late", true, false), early = fixed("early", true, false);
    // Below 0 comes before the scene's listeners, above 0 after them. late is added first, so the
    // log shows that the number decides and not the order of adding.
    dispatcher().addEventListenerWithFixedPriority(late, 1);
    dispatcher().addEventListenerWithFixedPriority(early, -1);
    auto all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts) {
        log.push_back("all:began" + std::to_string(ts.size()));
    };
    all->onTouchesEnded = [&](const std::vector<Touch*>&) { log.push_back("all:ended"); };
    dispatcher().addEventListenerWithFixedPriority(all, 1);
    app.tap(50, 50);
    // all has the same priority as late but follows it in both phases: the one-by-one listeners
    // are served first, then those that take a list of touches.
    EXPECT_EQ(log, (Log{"early:began", "node:began", "late:began", "all:began1", "early:ended", "node:ended0",
                        "late:ended", "all:ended"}));

    // An early listener that swallows hides the touch from the scene, the late one and the all-at-once one.
    log.clear();
    early->setSwallowTouches(true);
    app.tap(50, 50);
    EXPECT_EQ(log, (Log{"early:began", "early:ended"}));

    // Disabled, it is passed over.
    log.clear();
    early->setEnabled(false);
    // With early passed over, it is now the node's swallowing that hides the touch from late and
    // all.
    box.listener->setSwallowTouches(true);
    app.tap(50, 50);
    EXPECT_EQ(log, (Log{"node:began", "node:ended0"}));
}

TEST_F(HeadlessTest, ListenersOfNodesOffTheSceneHearNothingAndGoWithTheirNode) {
    Log log;
    auto scene = Scene::create();
    Box box("box", 0, 0, true, log);
    box.listen(); // not in the scene yet
    app.show(scene);
    app.tap(50, 50);
    EXPECT_TRUE(log.empty());
    // The registration made before the node was in the scene takes effect from here on, without a
    // second call to listen.
    scene->addChild(box.node);
    app.tap(50, 50);
    EXPECT_EQ(log, (Log{"box:began", "box:ended0"}));
    log.clear();
    box.node->removeFromParent(); // with clean-up: its listeners go
    // box.node kept the node alive, but putting it back does not bring its listener back.
    scene->addChild(box.node);
    app.tap(50, 50);
    EXPECT_TRUE(log.empty());
}

TEST_F(HeadlessTest, KeyPressesAndReleasesReachKeyboardListeners) {
    app.show(Scene::create());
    Log log;
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k) { log.push_back("down" + std::to_string(int(k))); };
    keys->onKeyReleased = [&](KeyCode k) { log.push_back("up" + std::to_string(int(k))); };
    dispatcher().addEventListenerWithFixedPriority(keys, 1);
    dispatcher().dispatchKey(KeyCode::Back, true);
    dispatcher().dispatchKey(KeyCode::Back, false);
    // A release without a press is delivered as well: the dispatcher does not pair the two.
    dispatcher().dispatchKey(KeyCode::Space, false);
    EXPECT_EQ(log,
              (Log{"down" + std::to_string(int(KeyCode::Back)), "up" + std::to_string(int(KeyCode::Back)),
                   "up" + std::to_string(int(KeyCode::Space))}));
}
