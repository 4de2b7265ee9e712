// Armature files, armature nodes and their movements: bone transforms at given times, bad input.
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"

#include "common/Headless.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Loads a small armature file, builds an armature from it by name and checks its bones after a
// known number of frames. Loading registers the file's armatures with ArmatureDataManager,
// Armature::create looks a name up there and builds the bones as nested nodes, and the animation
// then sets the bones' values as the app is stepped. The manager is shared by the whole process,
// so the fixture clears it before and after a test. Display frames come 60 a second and movement
// frames 30, so two steps make one movement frame.
const char* FIXTURE = "tests/fixtures/armature/spinner.json";

class ArmatureTest : public testing_support::HeadlessTest {
  protected:
    ArmatureTest() {
        ArmatureDataManager::getInstance().clear();
        scene = Scene::create();
        app.show(scene);
    }
    ~ArmatureTest() override { ArmatureDataManager::getInstance().clear(); }

    // Registers the file before creating the armature, since create finds only registered names.
    // The check is EXPECT because ASSERT cannot be used in a function that returns a value.
    ArmaturePtr spinner() {
        EXPECT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo(FIXTURE));
        auto a = Armature::create("spinner");
        a->setPosition(200, 300);
        scene->addChild(a);
        return a;
    }

    ScenePtr scene;
};

void expectNear(Vec2 a, Vec2 b, float tol = 1e-2f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

} // namespace

TEST_F(ArmatureTest, BuildsNestedBonesWithTheirPictures) {
    auto a = spinner();
    EXPECT_TRUE(app.warnings().empty());
    ASSERT_EQ(a->getBones().size(), 3u);
    Bone* body = a->getBone("body");
    Bone* arm = a->getBone("arm");
    ASSERT_TRUE(body && arm);
    EXPECT_EQ(arm->getParent(), body);
    EXPECT_EQ(body->getParent(), a.get());
    EXPECT_EQ(arm->getLocalZOrder(), -1) << "behind its parent's picture";
    EXPECT_EQ(body->getDisplay()->getResourceName(), "part_red.png");
    EXPECT_EQ(arm->getDisplay()->getBlendMode(), BlendMode::Additive);
    EXPECT_EQ(arm->getDisplay()->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(a->getBone("pivot")->getDisplay(), nullptr);
    // Rest pose before anything plays.
    EXPECT_EQ(arm->getPosition(), Vec2(10, 0));
    EXPECT_EQ(arm->getOpacity(), 200);
    // The picture reaches the screen only when a frame is drawn; the armature's origin then shows
    // the body's red part.
    app.step(1);
    EXPECT_TRUE(testing_support::near(app.pixel(200, 300), Color4B(255, 0, 0, 255)));
}

// "spin" runs 30 frames at 30 per second: body turns 0 to 360 linearly; arm moves x 10 -> 20
// (linear, opacity 0 -> 255) over frames 0-10, holds (step) until 20, then holds the last key.
TEST_F(ArmatureTest, InterpolatesKeyFramesAndLoops) {
    auto a = spinner();
    int loops = 0;
    a->getAnimation()->setMovementEventCallback([&](Armature*, MovementEventType t, const std::string& m) {
        EXPECT_EQ(m, "spin");
        if (t == MovementEventType::LoopComplete) ++loops;
    });
    a->getAnimation()->play("spin");
    Bone* body = a->getBone("body");
    Bone* arm = a->getBone("arm");
    // play applies frame 0 at once, before any step: the key's opacity of 0 has replaced the rest
    // value of 200.
    EXPECT_EQ(arm->getOpacity(), 0);

    struct Sample {
        int frames; // display frames at 60 per second since the start
        float bodyRotation, armX, armScaleX;
        int armOpacity;
    };
    // At movement frame 2.5 the arm is a quarter of the way to its key on frame 10: x is 10 + 0.25
    // * 10 = 12.5, and opacity is 0.25 * 255 = 63.75, rounded to 64. The body has turned 2.5 / 30
    // of 360, which is 30 degrees.
    const Sample samples[] = {
        {5, 30, 12.5f, 1, 64},   // movement frame 2.5
        {15, 90, 17.5f, 1, 191}, // frame 7.5
        {30, 180, 20, 1, 255},   // frame 15: inside the step
        {50, 300, 40, 2, 200},   // frame 25: the last key, whose opacity is the rest value
        {70, 60, 15, 1, 128},    // frame 35: wrapped to 5
    };
    int done = 0;
    for (const Sample& s : samples) {
        // The samples count from the start, so only the difference is stepped: 5, 10, 15, 20 and
        // 20 frames.
        app.step(s.frames - done);
        done = s.frames;
        SCOPED_TRACE("after " + std::to_string(s.frames) + " frames");
        EXPECT_NEAR(body->getRotation(), s.bodyRotation, 0.01);
        EXPECT_NEAR(arm->getPositionX(), s.armX, 0.01);
        EXPECT_NEAR(arm->getScaleX(), s.armScaleX, 0.01);
        EXPECT_EQ(arm->getOpacity(), s.armOpacity);
        if (s.frames == 15) {
            // Bones nest: the body's quarter turn clockwise carries the arm below the origin.
            expectNear(arm->convertToWorldSpace(Vec2()), Vec2(200, 300 - 17.5f));
        }
    }
    // 70 display frames are 35 movement frames, which pass the end at 30 once.
    EXPECT_EQ(loops, 1);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, AMovementThatDoesNotLoopHoldsItsEndAndPausingStopsTime) {
    auto a = spinner();
    int completes = 0;
    a->getAnimation()->setMovementEventCallback([&](Armature*, MovementEventType t, const std::string&) {
        if (t == MovementEventType::Complete) ++completes;
    });
    a->getAnimation()->playWithIndex(1); // "grow": 15 frames, once
    Bone* pivot = a->getBone("pivot");
    app.step(15); // frame 7.5
    EXPECT_NEAR(pivot->getScaleX(), 2, 0.01);
    // The scene stays paused to the end and only the armature is resumed, so the armature must run
    // on under a paused parent.
    scene->pause();
    a->pause();
    app.step(30);
    EXPECT_NEAR(pivot->getScaleX(), 2, 0.01) << "paused";
    a->resume();
    // The remaining 7.5 movement frames take 15 steps; the other 15 show that the end pose is held
    // and Complete is not sent again.
    app.step(30);
    EXPECT_NEAR(pivot->getScaleX(), 3, 0.01);
    EXPECT_NEAR(pivot->getPositionY(), 50, 0.01);
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_EQ(completes, 1);

    // The loop flag can be overridden; starting again resets bones the movement does not animate.
    a->getAnimation()->playWithIndex(1, 1);
    EXPECT_NEAR(pivot->getScaleX(), 1, 0.01);
    app.step(40); // frame 20: wrapped to 5
    EXPECT_NEAR(pivot->getScaleX(), 1 + 2 * 5 / 15.f, 0.01);
    // Passing the end of a looping movement does not send Complete, so the count stays at the one
    // from the first play.
    EXPECT_EQ(completes, 1);
}

TEST_F(ArmatureTest, UnknownNamesGiveAnEmptyNodeAndWarnings) {
    // An unknown name still yields an armature, one without bones, so the caller gets no null and
    // the warning is the sign of the failure.
    auto a = Armature::create("nothing");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->getBones().empty());
    EXPECT_EQ(a->getChildrenCount(), 0u);
    ASSERT_EQ(app.warnings().size(), 1u);
    EXPECT_NE(app.warnings()[0].find("nothing"), std::string::npos);
    a->getAnimation()->playWithIndex(0);
    EXPECT_EQ(app.warnings().size(), 2u);

    auto s = spinner();
    s->getAnimation()->play("dance");
    // Index 1 is the last movement of the file, so 2 is just past the end. Each failed start adds
    // one warning; building the spinner adds none.
    s->getAnimation()->playWithIndex(2);
    EXPECT_EQ(app.warnings().size(), 4u);
    EXPECT_EQ(s->getAnimation()->getCurrentMovementID(), "");
}

TEST_F(ArmatureTest, AMalformedFileWarnsNamingItAndRegistersNothing) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("armature_bad_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string head = R"({"format":"pippalo-armature","version":1,"armatures":[)";
    // A valid armature that two of the cases put beside a fault. A loader that registered
    // armatures while still reading would leave it behind, which the lookup of "fine" in the loop
    // would catch.
    const std::string good = R"({"name":"fine","bones":[{"name":"b"}]})";
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"not json", "{ nope"},
        {"wrong format", R"({"format":"other","version":1,"armatures":[)" + good + "]}"},
        {"no armatures", R"({"format":"pippalo-armature","version":1,"armatures":[]})"},
        {"unknown parent", head + good + R"(,{"name":"x","bones":[{"name":"b","parent":"nope"}]}]})"},
        {"duplicate bone", head + R"({"name":"x","bones":[{"name":"b"},{"name":"b"}]}]})"},
        {"both displays",
         head + R"({"name":"x","bones":[{"name":"b","display":{"frame":"f","image":"i"}}]}]})"},
        {"key frame outside",
         head + R"({"name":"x","bones":[{"name":"b"}],"movements":[{"name":"m","duration":10,)" +
             R"("bones":{"b":[{"frame":11}]}}]}]})"},
        {"key frames descending", head + R"({"name":"x","bones":[{"name":"b"}],"movements":[{"name":"m",)" +
                                      R"("duration":10,"bones":{"b":[{"frame":5},{"frame":2}]}}]}]})"},
        {"opacity as text", head + R"({"name":"x","bones":[{"name":"b","opacity":"full"}]}]})"},
        {"zero duration",
         head + R"({"name":"x","bones":[{"name":"b"}],"movements":[{"name":"m","duration":0}]}]})"},
        // Numbers no double holds, or no float: the file is unreadable, never a crash or a hang.
        {"a number beyond a double", head + R"({"name":"x","bones":[{"name":"b","x":1e999}]}]})"},
        {"a number beyond a float", head + R"({"name":"x","bones":[{"name":"b","x":1e300}]}]})"},
        {"an anchor beyond a float",
         head + R"({"name":"x","bones":[{"name":"b","display":{"frame":"f","anchor":[1e300,0]}}]}]})"},
        {"a z beyond an int", head + R"({"name":"x","bones":[{"name":"b","z":99999999999}]}]})"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = (dir / ("bad" + std::to_string(i++) + ".json")).string();
        // The unnamed stream closes at the end of the statement, so the file is complete before it
        // is loaded.
        std::ofstream(path) << c.content;
        size_t before = app.warnings().size();
        EXPECT_FALSE(ArmatureDataManager::getInstance().addArmatureFileInfo(path));
        // Exactly one warning per bad file. It is an ASSERT because back() needs a list that is
        // not empty.
        ASSERT_EQ(app.warnings().size(), before + 1);
        EXPECT_NE(app.warnings().back().find(path), std::string::npos) << app.warnings().back();
        EXPECT_FALSE(ArmatureDataManager::getInstance().isFileLoaded(path));
        EXPECT_EQ(ArmatureDataManager::getInstance().getArmatureData("fine"), nullptr);
        EXPECT_EQ(ArmatureDataManager::getInstance().getArmatureData("x"), nullptr);
    }
    size_t before = app.warnings().size();
    EXPECT_FALSE(
        ArmatureDataManager::getInstance().addArmatureFileInfo("tests/fixtures/armature/missing.json"));
    EXPECT_EQ(app.warnings().size(), before + 1);
    // The good part alone registers.
    std::string path = (dir / "good.json").string();
    std::ofstream(path) << head + good + "]}";
    // Shows that the shared fragments are valid by themselves, so the cases above fail for their
    // own faults.
    EXPECT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo(path));
    EXPECT_NE(ArmatureDataManager::getInstance().getArmatureData("fine"), nullptr);
    fs::remove_all(dir);
}

TEST_F(ArmatureTest, ArmaturesStillFindTheirFramesAfterTheFrameCacheWasEmptied) {
    // The order matters: the file is registered first, then the cache is emptied, and only then
    // are the displays built. Their frames must still be found, without registering the file a
    // second time and without a warning.
    ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo(FIXTURE));
    app.director().getSpriteFrameCache().removeSpriteFrames();
    auto a = Armature::create("spinner");
    EXPECT_EQ(a->getBone("body")->getDisplay()->getResourceName(), "part_red.png");
    EXPECT_TRUE(app.warnings().empty());
}
