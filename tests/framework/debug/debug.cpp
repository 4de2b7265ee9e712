// The log in and out of debug mode, the log cache, the trace handler and the memory report.
#include "src/framework/debug/debug.h"

#include "common/Headless.h"
#include "engine/base/CallbackGuard.h"
#include "src/framework/debug/LogCache.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// Puts the switches, the cache, its listener and the console back after each test.
class DebugLogTest : public ::testing::Test {
  protected:
    // The switches and the cache are shared by the whole process, so the old switch values are
    // saved and the cache is emptied before each test. Otherwise the record counts checked below
    // would depend on which tests ran earlier.
    void SetUp() override {
        savedTag_ = DEBUG_TAG;
        savedMem_ = DEBUG_MEM;
        cache().clear();
        // Called without an argument, this takes away the listener that is currently set.
        cache().addListener();
        // The sink captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        setConsoleSink([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override {
        DEBUG_TAG = savedTag_;
        DEBUG_MEM = savedMem_;
        cache().clear();
        cache().addListener();
        setConsoleSink({});
        // initDebug installs a process-wide handler for callback errors; an empty one here stops
        // it from acting in later tests.
        engine::setCallbackErrorHandler({});
    }
    static LogCache& cache() { return LogCache::getInstance(); }
    std::vector<std::string> console;

  private:
    bool savedTag_ = false, savedMem_ = false;
};

TEST_F(DebugLogTest, OutsideDebugModeNothingHappensAtAll) {
    DEBUG_TAG = false;
    // ASSERT is the framework's own log function, not a gtest macro. These are the arguments that
    // throw in debug mode, so the switch is what prevents the throw here.
    EXPECT_NO_THROW(ASSERT("fatal", DEBUG_ERROR, true));
    ASSERT("note");
    mlog("warn", DEBUG_WARN);
    EXPECT_TRUE(cache().getCache().empty());
    EXPECT_TRUE(console.empty());
}

TEST_F(DebugLogTest, InDebugModeRecordsWithMarkupAndPrintsTheMessageAlone) {
    DEBUG_TAG = true;
    ASSERT("careful", DEBUG_WARN, true); // raising only applies to errors
    ASSERT("plain");
    mlog("broken", DEBUG_ERROR);

    // Level 0 reads the list of all records in the order they were logged, while levels 1 to 3
    // read only their own records.
    const auto& all = cache().getCache(0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->msg, "<span color='0' size='30'>[Log]:</span>careful");
    EXPECT_EQ(all[0]->priority, DEBUG_WARN);
    ASSERT_EQ(cache().getCache(DEBUG_WARN).size(), 1u);
    EXPECT_EQ(cache().getCache(DEBUG_WARN)[0], all[0]); // the very same record
    ASSERT_EQ(cache().getCache(DEBUG_NOR).size(), 1u);  // no level given: a normal note
    EXPECT_EQ(cache().getCache(DEBUG_NOR)[0], all[1]);
    EXPECT_EQ(cache().getCache(DEBUG_ERROR)[0], all[2]);
    EXPECT_EQ(console, (std::vector<std::string>{"careful", "plain", "broken"}));
}

TEST_F(DebugLogTest, RaisingErrorAssertionThrowsOnlyInDebugMode) {
    DEBUG_TAG = true;
    try {
        // The throw comes before any logging, which is why cache and console are both still empty
        // at the end. Whoever catches the error has to log it.
        ASSERT("bad state", DEBUG_ERROR, true);
        FAIL() << "no error raised";
    } catch (const DebugError& e) {
        EXPECT_STREQ(e.what(), "bad state");
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" check.
        EXPECT_EQ(e.trace().rfind("stack traceback:", 0), 0u);
    }
    EXPECT_TRUE(cache().getCache().empty());
    EXPECT_TRUE(console.empty());
}

TEST_F(DebugLogTest, CacheListenerLevelsAndClear) {
    std::vector<LogRecordPtr> heard;
    // The listener is called during pushlog itself, so both records are in the list by the next
    // line. It captures a local by reference and must be removed before that local goes away.
    cache().addListener([&](const LogRecordPtr& r) { heard.push_back(r); });
    cache().pushlog("a", 3);
    cache().pushlog("b", 1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], cache().getCache(3)[0]);
    EXPECT_TRUE(cache().getCache(2).empty());
    // Reading an unknown level gives an empty list, but pushing to one throws. Level 0 is refused
    // as well, because it only names the combined list, and a refused push stores nothing: the
    // total stays at 2.
    EXPECT_TRUE(cache().getCache(7).empty());
    EXPECT_THROW(cache().pushlog("x", 0), std::invalid_argument);
    EXPECT_THROW(cache().pushlog("x", 4), std::invalid_argument);
    EXPECT_EQ(cache().getCache().size(), 2u);

    cache().addListener();
    cache().pushlog("c", 2);
    EXPECT_EQ(heard.size(), 2u);

    cache().clear();
    for (int level = 0; level <= 3; ++level)
        EXPECT_TRUE(cache().getCache(level).empty()) << level;
}

TEST_F(DebugLogTest, TraceHandlerLogsFourEntriesAndReturnsTheMessage) {
    DEBUG_TAG = true;
    EXPECT_EQ(debugTraceback("boom"), "boom");
    const auto& errors = cache().getCache(DEBUG_ERROR);
    ASSERT_EQ(errors.size(), 4u);
    // The round brackets matter: they build 40 dashes, whereas braces would build a string of two
    // characters.
    const std::string prefix = LOG_PREFIX, dashes(40, '-');
    EXPECT_EQ(errors[0]->msg, prefix + dashes);
    EXPECT_EQ(errors[1]->msg, prefix + "RUNTIME ERROR: boom\n");
    // Only the start of the trace is compared, since the frames after it depend on where the test
    // runs.
    EXPECT_EQ(errors[2]->msg.rfind(prefix + "stack traceback:\n\t", 0), 0u);
    EXPECT_EQ(errors[3]->msg, prefix + dashes);
    EXPECT_EQ(console.size(), 4u);

    // Outside debug mode the log keeps nothing, but the error still reaches the console.
    cache().clear();
    console.clear();
    DEBUG_TAG = false;
    // With a trace passed in, the handler prints that text unchanged, so the whole console output
    // can be compared exactly.
    debugTraceback("quiet", "stack traceback:\n\tframe");
    EXPECT_TRUE(cache().getCache().empty());
    EXPECT_EQ(console, (std::vector<std::string>{dashes, "RUNTIME ERROR: quiet\n",
                                                 "stack traceback:\n\tframe", dashes}));
}

TEST_F(DebugLogTest, InitDebugHandlesErrorsThatEscapeCallbacks) {
    DEBUG_TAG = true;
    // With the memory switch off, initDebug installs the error handler without starting the report
    // timer.
    DEBUG_MEM = false;
    initDebug();
    std::string raisedTrace;
    try {
        ASSERT("from a timer", DEBUG_ERROR, true);
    } catch (const DebugError& e) {
        // The trace is kept so it can be compared with the logged one. The handler must use the
        // trace stored in the error, because the stack at the time of reporting is a different
        // one.
        raisedTrace = e.trace();
        engine::reportCallbackError(std::current_exception());
    }
    engine::reportCallbackError(std::make_exception_ptr(std::runtime_error("plain")));
    const auto& errors = cache().getCache(DEBUG_ERROR);
    // Each error logs four entries: dashes, message, trace, dashes. Two errors make 8, so the
    // second message is at index 4 + 1 = 5.
    ASSERT_EQ(errors.size(), 8u);
    EXPECT_EQ(errors[1]->msg, LOG_PREFIX + std::string("RUNTIME ERROR: from a timer\n"));
    EXPECT_EQ(errors[2]->msg, LOG_PREFIX + raisedTrace); // the trace of where it was raised
    EXPECT_EQ(errors[5]->msg, LOG_PREFIX + std::string("RUNTIME ERROR: plain\n"));
}

class MemoryReportTest : public DebugLogTest {
  protected:
    testing_support::Headless app{testing_support::Backend::Null};
    void TearDown() override {
        // The report is stopped first, while the app still exists: members are destroyed only
        // after TearDown has finished.
        stopMemoryReport();
        DebugLogTest::TearDown();
    }
};

TEST_F(MemoryReportTest, ALineEveryFiveSecondsWhileSwitchedOn) {
    DEBUG_MEM = true;
    startMemoryReport();
    startMemoryReport(); // a second start does not double the lines
    // 300 steps make up the five seconds. After 299 nothing may be printed yet, and the one step
    // that follows brings the first line.
    app.step(299);
    EXPECT_TRUE(console.empty());
    app.step(1);
    ASSERT_EQ(console.size(), 1u);
    // regex_match has to fit the whole line, so any extra text, or a figure without exactly two
    // decimals, fails.
    EXPECT_TRUE(std::regex_match(console[0], std::regex(R"(MEMORY USED: \d+\.\d\d KB)"))) << console[0];
    app.stepSeconds(5);
    EXPECT_EQ(console.size(), 2u);

    DEBUG_MEM = false; // switched off at run time: the timer stays silent
    app.stepSeconds(10);
    EXPECT_EQ(console.size(), 2u);
}

TEST_F(MemoryReportTest, InitDebugStartsTheReportOnlyWithTheSwitch) {
    DEBUG_MEM = false;
    initDebug();
    // The switch is read when initDebug runs. Turning it on afterwards starts no timer, so five
    // seconds pass silently until the second initDebug call.
    DEBUG_MEM = true;
    app.stepSeconds(5);
    EXPECT_TRUE(console.empty());

    initDebug();
    app.stepSeconds(5);
    EXPECT_EQ(console.size(), 1u);
}

} // namespace
