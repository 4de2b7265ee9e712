// The event centre: priority order, deferred and sleeping delivery, cancelling, errors in handlers,
// and listeners that leave while a delivery runs.
#include "src/framework/api/NoticeCenter.h"
#include "common/FrameworkFixture.h"
#include "engine/base/CallbackGuard.h"
#include "src/framework/api/EventType.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// A listener that hands every delivery to a function.
struct Probe : IEventListener {
    // May be replaced after the probe has been registered, as several tests do; while it is unset
    // a delivery is ignored.
    std::function<void(const EventId&, const Value&)> on;
    void handlerEvent(const EventId& e, const Value& a) override {
        if (on) on(e, a);
    }
};

class NoticeCenterTest : public testing_support::FrameworkTest {
  protected:
    // The centre is shared by the tests, so the destructor resets it. That reset does not end a
    // sleep, which is why a test that calls sleep also calls awake before it finishes.
    NoticeCenterTest() { initNoticeCenter(); }
    ~NoticeCenterTest() override { NoticeCenter->reset(); }

    /// A listener recording "<name>:<event>:<arg>" into log.
    std::unique_ptr<Probe> probe(const std::string& name) {
        auto p = std::make_unique<Probe>();
        // The name is copied into the function, but the log is reached through this, so a probe
        // must not receive anything after the fixture is gone. The ids and arguments are dumped,
        // which puts quotes around text: "a:1:\"x\"" for a text argument and "a:1:7" for a number.
        p->on = [this, name](const EventId& e, const Value& a) {
            log.push_back(name + ":" + e.dump() + ":" + a.dump());
        };
        return p;
    }
    std::vector<std::string> log;
};

TEST_F(NoticeCenterTest, LowerPriorityValuesHearFirstAndTheLastRegistrationCounts) {
    // They are registered below with the latest first, so the expected order can come from the
    // priorities and not from the order of registration.
    auto late = probe("late"), mid = probe("mid"), early = probe("early");
    late->addEvent(COMMAND_HERO_UPDATE, MIN_PRORITY);
    mid->addEvent(COMMAND_HERO_UPDATE);
    early->addEvent(COMMAND_HERO_UPDATE, 8);
    early->addEvent(COMMAND_HERO_UPDATE, MAX_PRORITY); // replaces the 8
    // Three and not four: the second registration of early moved it instead of adding it again,
    // and it hears the event once.
    EXPECT_EQ(NoticeCenter->listenerCount(COMMAND_HERO_UPDATE), 3u);
    NoticeCenter->sendEvent(COMMAND_HERO_UPDATE, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"early:112:7", "mid:112:7", "late:112:7"}));
}

TEST_F(NoticeCenterTest, TextIdsAndNumberIdsAreSeparateChannels) {
    auto a = probe("a");
    a->addEvent("EVENT_X");
    // Nobody listens to the number 1, so this send leaves no line in the log.
    NoticeCenter->sendEvent(1, "n");
    NoticeCenter->sendEvent("EVENT_X", "t");
    EXPECT_EQ(log, (std::vector<std::string>{"a:\"EVENT_X\":\"t\""}));
}

TEST_F(NoticeCenterTest, DeferredSendsArriveTogetherInOrderOnTheNextTick) {
    auto a = probe("a");
    a->addEvent(1);
    a->addEvent(2);
    // The third argument defers the delivery: the receivers are fixed now, and the call comes with
    // the next tick.
    NoticeCenter->sendEvent(1, "first", true);
    NoticeCenter->sendEvent(2, "second", true);
    auto late = probe("late");
    late->addEvent(1); // registered after the send: not in the stored list
    EXPECT_TRUE(log.empty());
    app.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1:\"first\"", "a:2:\"second\""}));
    // More ticks must not deliver the same batch again.
    app.step(2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(NoticeCenter->hasPendingFlush());
}

TEST_F(NoticeCenterTest, SendsFromAHandlerDuringAFlushWaitForTheNextFlush) {
    auto a = probe("a");
    a->on = [&](const EventId& e, const Value&) {
        log.push_back("got " + e.dump());
        if (e == 1) NoticeCenter->sendEvent(2, Value(), true);
    };
    a->addEvent(1);
    a->addEvent(2);
    NoticeCenter->sendEvent(1, Value(), true);
    // The flush delivers event 1, whose handler queues event 2. That one is left for the following
    // tick, so handlers that keep answering each other cannot hold one flush open without end.
    app.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"got 1"}));
    app.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"got 1", "got 2"}));
}

TEST_F(NoticeCenterTest, WhileAsleepEverySendIsHeldAndAwakeDeliversItBeforeReturning) {
    auto a = probe("a");
    a->addEvent(1);
    NoticeCenter->sleep();
    NoticeCenter->sendEvent(1, "x");
    // Asleep, the centre treats a direct and a deferred send alike. Both are held in the order
    // they were sent, and no flush is scheduled that could let them out during the three frames
    // below.
    NoticeCenter->sendEvent(1, "y", true);
    app.step(3);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(NoticeCenter->hasPendingFlush());
    // Both held sends are delivered inside this call, as the check follows without a frame being
    // stepped.
    NoticeCenter->awake();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1:\"x\"", "a:1:\"y\""}));
    NoticeCenter->awake(); // awake while awake does nothing
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(NoticeCenterTest, SleepingTwiceDropsWhatWasHeld) {
    auto a = probe("a");
    a->addEvent(1);
    NoticeCenter->sendEvent(1, "queued before sleep", true);
    NoticeCenter->sleep();
    NoticeCenter->sendEvent(1, "held");
    // The second sleep empties the queue, both the send from before the first sleep and the one
    // held since. The centre stays asleep, and awake then finds nothing to deliver.
    NoticeCenter->sleep();
    EXPECT_TRUE(NoticeCenter->isSleeping());
    EXPECT_EQ(NoticeCenter->queuedCount(), 0u);
    NoticeCenter->awake();
    app.step(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(NoticeCenterTest, StoppingOneEventSkipsOnlyItsQueuedDeliveries) {
    auto a = probe("a");
    a->addEvent(1);
    a->addEvent(2);
    NoticeCenter->sendEvent(1, "one", true);
    NoticeCenter->sendEvent(2, "two", true);
    // Given an id, the call drops what is queued for that event, while the flush still comes for
    // event 2.
    NoticeCenter->stopAsycDispatch(1);
    app.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2:\"two\""}));

    NoticeCenter->sendEvent(1, "again", true);
    // Without an id the whole queue goes, and the scheduled flush with it.
    NoticeCenter->stopAsycDispatch();
    EXPECT_FALSE(NoticeCenter->hasPendingFlush());
    app.step(2);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(NoticeCenterTest, ListenersThatLeaveBeforeTheFlushAreSkipped) {
    auto gone = probe("gone"), removed = probe("removed"), stays = probe("stays");
    auto destroyed = probe("destroyed");
    for (auto* p : {gone.get(), removed.get(), stays.get(), destroyed.get()})
        p->addEvent(5);
    // The four listeners are stored with this send. They then leave in three ways, by dropping
    // every event, by dropping this one and by being destroyed, and the flush has to notice each
    // before it calls a listener.
    NoticeCenter->sendEvent(5, Value(), true);
    gone->removeAllEvent();
    removed->removeEvent(5);
    destroyed.reset();
    app.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"stays:5:null"}));
    // removeAllEvent leaves the listener inactive until setActivity, even once registered again.
    gone->addEvent(5);
    NoticeCenter->sendEvent(5);
    // Just one line has been added, from stays: gone is registered again but not yet active.
    EXPECT_EQ(log, (std::vector<std::string>{"stays:5:null", "stays:5:null"}));
    gone->setActivity();
    log.clear();
    NoticeCenter->sendEvent(5);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_NE(std::find(log.begin(), log.end(), "gone:5:null"), log.end());
    gone->setActivity(false);
    // extend hands back the same listener and makes it active again, undoing the
    // setActivity(false) above.
    EXPECT_EQ(IEventListener::extend(gone.get()), gone.get());
    EXPECT_TRUE(gone->isActive());
}

TEST_F(NoticeCenterTest, AListenerMayRemoveOrDestroyOthersDuringADelivery) {
    auto first = probe("first");
    auto second = probe("second");
    auto third = probe("third");
    // The priorities 0, 1 and 2 make sure that first is called before the two it takes away.
    first->addEvent(9, 0);
    second->addEvent(9, 1);
    third->addEvent(9, 2);
    first->on = [&](const EventId&, const Value&) {
        log.push_back("first");
        // This takes away the registrations, not the probe, so the function that is running here
        // stays alive until it returns.
        first->removeAllEvent(); // itself
        second.reset();          // destroyed mid-delivery
        // third still exists, but its registration is gone before its turn comes, so the running
        // delivery must pass it over.
        third->removeEvent(9);
    };
    NoticeCenter->sendEvent(9);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(NoticeCenter->listenerCount(9), 0u);
}

TEST_F(NoticeCenterTest, AFailingHandlerOnlyStopsTheDeliveryInDebugMode) {
    auto bad = probe("bad"), good = probe("good");
    bad->on = [](const EventId&, const Value&) { throw std::runtime_error("handler failed"); };
    bad->addEvent(3, 0);
    good->addEvent(3, 5);
    // Outside debug mode the error stays inside the centre, and good is still called after bad has
    // failed.
    NoticeCenter->sendEvent(3);
    EXPECT_EQ(log, (std::vector<std::string>{"good:3:null"}));

    DEBUG_TAG = true;
    setConsoleSink([](const std::string&) {});
    // In debug mode the error reaches the sender and ends the delivery. good comes after bad and
    // is not called, so the log stays at one line.
    EXPECT_THROW(NoticeCenter->sendEvent(3), std::runtime_error);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(NoticeCenterTest, ADeferredBatchSurvivesAnErrorEscapingInDebugMode) {
    DEBUG_TAG = true;
    setConsoleSink([](const std::string&) {});
    std::vector<std::string> errors;
    // The deferred delivery runs from a tick, where the test has no call of its own to catch the
    // error, so it is picked up through the engine's handler.
    engine::setCallbackErrorHandler([&](std::exception_ptr) { errors.push_back("escaped"); });
    auto a = probe("a");
    a->on = [&](const EventId& e, const Value&) {
        log.push_back(e.dump());
        if (e == 1) throw std::runtime_error("boom");
    };
    a->addEvent(1);
    a->addEvent(2);
    NoticeCenter->sendEvent(1, Value(), true);
    NoticeCenter->sendEvent(2, Value(), true);
    app.step(1);
    EXPECT_EQ(errors.size(), 1u);
    // The error came out while event 2 was still to be delivered. It must not be lost with the
    // failed flush, and after this second tick the log holds both events, each once.
    app.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2"}));
    // The handler refers to the local list of errors, so it is taken out before that list goes.
    engine::setCallbackErrorHandler({});
}

TEST_F(NoticeCenterTest, SendingToNobodySchedulesNothingAndStrayRemovalsOnlyWarn) {
    // Without a listener there is nothing to store, so the queue stays empty and no tick is asked
    // for.
    NoticeCenter->sendEvent(42, Value(), true);
    EXPECT_FALSE(NoticeCenter->hasPendingFlush());
    EXPECT_EQ(NoticeCenter->queuedCount(), 0u);

    DEBUG_TAG = true;
    std::vector<std::string> lines;
    setConsoleSink([&](const std::string& l) { lines.push_back(l); });
    auto a = probe("a"), b = probe("b");
    a->addEvent(1);
    b->addEvent(2);
    NoticeCenter->removeListener(99, b.get()); // no channel: silent
    NoticeCenter->removeListener(1, b.get());  // channel without b
    // Two removals have been tried and one line written; the assert also guards the access to the
    // first line below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "<NoticeCenter>:can not remove listener ");
    // This goes through the listener, which knows its own registrations, so the centre is not
    // asked and no second warning appears.
    b->removeEvent(1); // not registered for it: nothing at all
    EXPECT_EQ(lines.size(), 1u);
    // The failed removals for b have left a in its channel.
    EXPECT_EQ(NoticeCenter->listenerCount(1), 1u);
}

TEST_F(NoticeCenterTest, ResetForgetsListenersAndQueueButKeepsSleep) {
    auto a = probe("a");
    a->addEvent(1);
    NoticeCenter->sendEvent(1, Value(), true);
    NoticeCenter->sleep();
    // Resetting while asleep with a send still queued checks the three states together: the
    // listeners and the queue go, the sleep stays.
    NoticeCenter->reset();
    EXPECT_TRUE(NoticeCenter->isSleeping());
    EXPECT_EQ(NoticeCenter->listenerCount(1), 0u);
    // Waking up would deliver a send that had survived the reset, and the frame after it would run
    // a flush that was still scheduled.
    NoticeCenter->awake();
    app.step(1);
    EXPECT_TRUE(log.empty());
}

} // namespace
