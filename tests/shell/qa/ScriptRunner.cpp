// The QA script runner, end to end through the executable's entry on the demo scene: a passing
// script, a failing check with its line, malformed scripts; and the node look-up it relies on.
#include "shell/qa/ScriptRunner.h"

#include "common/Headless.h"
#include "engine/scene/Layer.h"
#include "native/NativeTestUtil.h"
#include "native/desktop/SqlitePreferenceStore.h"
#include "shell/App.h"
#include "shell/SceneInspector.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

using native_test::TempDir;

namespace {

// `code` starts at -1, an exit code no test here expects, so a result that was never filled in
// cannot pass for 0, 1 or 2.
struct ShellRun {
    int code = -1;
    std::string out, err;
};

/// Runs the script on the demo scene, which its first line enters (the game's own first scene runs
/// before), so the script's own lines are numbered from 2.
ShellRun runScript(const TempDir& dir, const std::string& script) {
    std::string path = dir.file("test.script");
    std::ofstream(path) << "enter demo\n" << script;
    std::ostringstream out, err;
    ShellRun r;
    r.code = shell::runShell({"--script", path, "--data-dir", dir.path(), "--clock", "1700000000"}, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

} // namespace

TEST(ScriptRunner, APassingScriptDrivesTheDemoAndExits0) {
    TempDir dir;
    // Seeds the value that `expect pref PLAY_COIN 10000` reads. The store is a temporary, gone
    // before the run opens the same folder.
    native::desktop::SqlitePreferenceStore(dir.file("prefs.sqlite")).setStringForKey("PLAY_COIN", "10000");
    std::string dumpFile = dir.file("tree.txt"), shot = dir.file("shot.png");
    // The raw string is broken twice to splice in the two output paths. The tally counts completed
    // taps: two taps give 2 and back returns it to 0. A press alone leaves 0, and only the release
    // at 320 360, the button's centre, makes it 1. The swipe and the touch that moves to 20 20
    // start on the button but end elsewhere, so it stays 1. The second clock jump is the largest
    // accepted; one second more is refused in the malformed cases below.
    ShellRun r = runScript(dir, R"(# the demo as it starts
expect scene demo
expect text tally 0
expect frame lamp demo_lamp_off
expect hidden lamp_glow
expect visible btn_add
expect absent no_such_node
expect pref PLAY_COIN 10000
expect pref NEVER_WRITTEN

tap btn_add
tap btn_add   # a comment after a command
expect text tally 2
tap btn_lamp
expect frame lamp demo_lamp_on
expect visible lamp_glow
key back
expect text tally 0

press btn_add
expect text tally 0
up 320 360
expect text tally 1
swipe 320 360 600 900 0.1
expect text tally 1
touch 320 360
move 20 20
up 20 20
expect text tally 1

enter demo 7
expect scene demo
expect text tally 7
wait 0.5
frames 3
clock +3600
clock +3155760000
echo "all  #fine"
echo done
where btn_add
dump
dump )" + dumpFile + R"(
screenshot )" + shot + "\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // Matched as one piece, so the order counts and nothing may be printed in between. Quotes keep
    // the double space and the `#`, which would otherwise start a comment.
    EXPECT_NE(r.out.find("all  #fine\ndone\nbtn_add 320 360\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Tally \"tally\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("text=\"7\""), std::string::npos) << r.out;
    std::ifstream tree(dumpFile);
    std::string first;
    std::getline(tree, first);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(first.rfind("Scene \"demo\"", 0), 0u) << first;
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(ScriptRunner, AFailedCheckNamesItsLineAndStopsWithExit1) {
    struct Case {
        std::string script;
        std::string message;
    };
    // Blank lines and comment lines count too: after two empty lines the check is the third line
    // of its case and the fourth of the file.
    const std::vector<Case> cases = {
        {"tap btn_add\nexpect text tally 1\nexpect text tally 5\necho after\n",
         "script:4: expected text \"5\" of tally got \"1\""},
        {"expect scene title\necho after\n", "script:2: expected scene \"title\" got \"demo\""},
        {"\n\nexpect frame lamp demo_lamp_on\n",
         "script:4: expected frame \"demo_lamp_on\" of lamp got \"demo_lamp_off\""},
        {"expect visible lamp_glow\n", "script:2: expected lamp_glow visible got hidden"},
        {"expect absent btn_add\n", "script:2: expected btn_add absent got visible"},
        {"expect pref MAX_SCORE 5\n", "script:2: expected pref MAX_SCORE \"5\" got \"\""},
        {"tap lamp_glow\n", "script:2: expected a visible lamp_glow to tap got only hidden ones"},
        {"# first\ntap nothing\n", "script:3: expected a visible nothing to tap got none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A new folder for each case, so no preference carries over; the MAX_SCORE case relies on
        // finding none.
        TempDir dir;
        ShellRun r = runScript(dir, c.script);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("after"), std::string::npos) << "the script stops at the failed check";
    }
}

// Each case opens with a valid `echo first`. Its text missing from the output shows that the whole
// script is parsed before the first command runs.
TEST(ScriptRunner, AMalformedScriptExits2BeforeAnythingRuns) {
    struct Case {
        std::string script;
        std::string message;
    };
    // Several cases sit just past a limit: 5184001 is one more than 86400 * 60, and 3155760001 one
    // more than the jump the passing script makes. The twenty-digit numbers do not fit in 64 bits,
    // so they must be refused, not wrapped round to something in range.
    const std::vector<Case> cases = {
        {"echo first\nwait 1\nwait soon\n", "script:4: wait takes a number"},
        {"echo first\njump 3\n", "script:3: unknown command \"jump\""},
        {"echo first\nexpect colour x\n", "script:3: unknown check \"colour\""},
        // A bad word is shown quoted, escaped and cut short.
        {"echo first\nj\x1b[2J\x01\n", "script:3: unknown command \"j\\x1B[2J\\x01\""},
        {"echo first\n" + std::string(5000, 'z') + "\n", "script:3: unknown command \"zzzzzzzz"},
        {"echo first\ntouch 1\n", "script:3: touch takes two numbers"},
        {"echo first\nswipe 1 2 3 4 0\n", "script:3: the seconds of a swipe"},
        {"echo first\nclock 60\n", "script:3: clock takes +SECONDS"},
        {"echo first\nkey menu\n", "script:3: key takes \"back\""},
        {"echo first\necho \"open\n", "script:3: unclosed quote"},
        {"echo first\nframes -1\n", "script:3: frames takes a whole number"},
        // Numbers out of bounds are refused, never run as 0 frames or for ever.
        {"echo first\nwait 1e10\n", "script:3: wait takes a number of seconds from 0 to 86400"},
        {"echo first\nframes 99999999999999999999\n",
         "script:3: frames takes a whole number of frames from 0"},
        {"echo first\nframes 5184001\n", "script:3: frames takes a whole number"},
        {"echo first\ntouch 1e300 5\n", "script:3: touch takes two numbers, X and Y, from -100000"},
        {"echo first\nswipe 1 2 3 4 1e9\n",
         "script:3: the seconds of a swipe must be more than 0 and at most 60"},
        {"echo first\nclock +99999999999999999999\n", "script:3: clock takes +SECONDS"},
        {"echo first\nclock +3155760001\n", "script:3: clock takes +SECONDS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        ShellRun r = runScript(dir, c.script);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 300);
        // Keeps the 5000-letter word from being echoed whole into the message.
        EXPECT_LT(r.err.size(), 300u);
        EXPECT_EQ(r.out.find("first"), std::string::npos);
    }
    TempDir dir;
    // A scene that cannot be entered ends with 2, like a malformed script, not with 1 like a
    // failed check. The output is not tested here, so this does not say whether the echo ran
    // first.
    ShellRun unknownScene = runScript(dir, "echo first\nenter nowhere\necho after\n");
    EXPECT_EQ(unknownScene.code, 2);
    EXPECT_NE(
        unknownScene.err.find("script:3: cannot enter \"nowhere\": no scene named \"nowhere\" (known: "),
        std::string::npos)
        << unknownScene.err;
    // Reuses the folder: opening the script file for writing empties it, so nothing of the
    // previous script remains. The count 7 was accepted above, 99 is not.
    ShellRun badArgs = runScript(dir, "enter demo 99\n");
    EXPECT_EQ(badArgs.code, 2);
    EXPECT_NE(badArgs.err.find("starting count"), std::string::npos);
    // Calls the shell directly, because `runScript` would create the file that has to be absent.
    std::ostringstream out, err;
    EXPECT_EQ(shell::runShell({"--script", dir.file("missing.script"), "--data-dir", dir.path()}, out, err),
              2);
    EXPECT_NE(err.str().find("cannot read"), std::string::npos);
}

TEST(ScriptRunner, EverySceneAnswersToOneNameHoweverItWasEntered) {
    // By its registered path or by the short form; the catalogue's physics sandbox by its name.
    ShellRun r = [] {
        TempDir dir;
        // Nothing is tapped during the 4 seconds: the loading scene has to move on to BeginScene
        // by itself.
        return runScript(dir, "enter LoadingScene\nwait 4\nexpect scene BeginScene\n"
                              "enter src/ui/scene/main/mainScene\nexpect scene mainScene\n"
                              "enter mainScene\nexpect scene mainScene\n"
                              "enter PhysicsTestScene\nexpect scene PhysicsTestScene\n"
                              "enter src/ui/scene/main/PropScene\nexpect scene PropScene\n");
    }();
    EXPECT_EQ(r.code, 0) << r.err;
}

// Only a regular file of at most 1 MiB is a script; nothing else may block or exhaust the run.
TEST(ScriptRunner, OnlyASmallRegularFileIsAScript) {
    TempDir dir;
    std::string fifo = dir.file("pipe");
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here,
    // so a runner that simply opened it would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string big = dir.file("big.script");
    // One byte over the limit with the newline. The content is a single comment line, so size is
    // the only ground for refusing it.
    std::ofstream(big) << std::string(size_t(shell::ScriptRunner::MAX_SCRIPT_BYTES), '#') << "\n";
    // /dev/zero never reaches an end, so reading it whole would use up the memory.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {dir.path(), "not a regular file"},
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {big, "is larger than 1024 KiB"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        std::ostringstream out, err;
        EXPECT_EQ(shell::runShell({"--script", path, "--data-dir", dir.path()}, out, err), 2);
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(path), std::string::npos) << err.str();
    }
}

// "Topmost visible": visible along the whole chain of ancestors, and drawn last.
TEST(SceneInspector, TheTopmostVisibleNodeOfANameIsFound) {
    testing_support::Headless app(testing_support::Backend::Null);
    auto scene = engine::Scene::create();
    auto low = engine::LayerColor::create(engine::Color4B(1, 1, 1, 255), 100, 100);
    low->setName("b");
    auto high = engine::LayerColor::create(engine::Color4B(2, 2, 2, 255), 100, 100);
    high->setName("b");
    auto hiddenParent = engine::Node::create();
    hiddenParent->setVisible(false);
    auto inHidden = engine::LayerColor::create(engine::Color4B(3, 3, 3, 255), 10, 10);
    inHidden->setName("b");
    hiddenParent->addChild(inHidden);
    // `high` is added before `low` but with the larger order, so the result must follow drawing
    // order, not order of adding. The hidden parent is above both, yet its child must be passed
    // over although its own visible flag is still set.
    scene->addChild(high, 5);
    scene->addChild(low, 1);
    scene->addChild(hiddenParent, 9);
    app.show(scene);

    EXPECT_EQ(shell::findTopmostVisible(scene.get(), "b"), high.get());
    high->setVisible(false);
    EXPECT_EQ(shell::findTopmostVisible(scene.get(), "b"), low.get());
    low->setVisible(false);
    EXPECT_EQ(shell::findTopmostVisible(scene.get(), "b"), nullptr);
    // With nothing visible left, this look-up falls back to a hidden node, here the one drawn
    // last.
    EXPECT_EQ(shell::findPreferVisible(scene.get(), "b"), inHidden.get());
    auto found = shell::findNodes(scene.get(), "b");
    // Hidden nodes are listed as well, starting with the one drawn first: `low`, at order 1.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].node, low.get());

    // The layer is 100 x 100 and its position is a corner, so the centre is 200 + 50, 300 + 50.
    low->setPosition(200, 300);
    auto c = shell::centreOf(*low);
    EXPECT_FLOAT_EQ(c.x, 250);
    EXPECT_FLOAT_EQ(c.y, 350);
}

// A signal (the interrupt flag) ends even a day-long wait at once, as a failed run.
TEST(ScriptRunner, AnInterruptEndsALongWaitAtOnce) {
    testing_support::Headless app(testing_support::Backend::Null);
    std::atomic<bool> interrupted{false};
    int frames = 0;
    std::ostringstream out, err;
    // The first callback stands in for running one frame; here it only counts, and raises the flag
    // during the tenth.
    shell::ScriptRunner runner(
        [&] {
            if (++frames == 10) interrupted = true;
        },
        out, err);
    runner.setInterruptFlag(&interrupted);
    EXPECT_EQ(runner.run("wait 86400\necho after\n"), shell::ScriptRunner::FAILED);
    // Exactly 10 means the flag is looked at between frames: no eleventh frame runs after it is
    // set.
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(err.str(), "script:1: interrupted\n");
    EXPECT_EQ(out.str(), "");
}
