// The rolling number: the exact sequence of shown values, both ways, new targets mid-count, and rates.
#include "src/framework/mComponent/MUIActiveNumber.h"
#include "common/FrameworkFixture.h"
#include "engine/widgets/Label.h"
#include "src/framework/display.h"

using namespace engine;
using testing_support::FrameworkTest;

namespace {

class ActiveNumberTest : public FrameworkTest {
  protected:
    void SetUp() override {
        scene = display::newScene("Numbers");
        app.show(scene);
        text = display::newText();
        scene->addChild(text);
        number = MUIActiveNumber::extend(text, true);
        ASSERT_TRUE(number);
    }
    /// The values shown, one per update, until the count stops (at most `limit` frames).
    /// `stepped` frames of the count have already run.
    std::vector<std::string> run(int framesPerUpdate, int stepped = 0, int limit = 400) {
        std::vector<std::string> shown;
        std::string last = text->getString();
        for (int frame = stepped + 1; frame <= limit; ++frame) {
            app.step();
            // An update that leaves the text unchanged is recorded too, so counting to the number
            // already shown still yields one entry. A change on any other frame fails the test,
            // which pins the update rhythm.
            if (text->getString() != last || frame % framesPerUpdate == 0) {
                if (frame % framesPerUpdate != 0)
                    ADD_FAILURE() << "an update between steps at frame " << frame;
                last = text->getString();
                shown.push_back(last);
            }
            // Checked after recording, so the value shown by the last update is kept.
            if (!pScheduler->isScheduled(uint64_t(number->schedulerID))) break;
        }
        return shown;
    }
    ScenePtr scene;
    widgets::TextPtr text;
    std::shared_ptr<MUIActiveNumber> number;
};

TEST_F(ActiveNumberTest, CountsUpAndDownToTheExactTarget) {
    EXPECT_FALSE(number->curNmb);
    EXPECT_EQ(number->schedulerID, -1);
    number->setNmb(100);
    EXPECT_EQ(text->getString(), "100") << "the first number is shown at once";

    // The step grows by one per update: 100 + 1 = 101, + 2 = 103, up to 136. The next step of 9
    // would give 145, so the count ends on 140.
    number->setNmb(140);
    app.step(3);
    EXPECT_EQ(text->getString(), "100");
    EXPECT_EQ(run(4, 3),
              (std::vector<std::string>{"101", "103", "106", "110", "115", "121", "128", "136", "140"}));
    EXPECT_EQ(number->curNmb, 140);

    number->setNmb(100);
    EXPECT_EQ(run(4),
              (std::vector<std::string>{"139", "137", "134", "130", "125", "119", "112", "104", "100"}));

    number->setNmb(100);
    EXPECT_EQ(run(4), std::vector<std::string>{"100"}) << "the same number: one update, then it stops";
}

TEST_F(ActiveNumberTest, StepsGrowSoLargeChangesEndQuickly) {
    number->setNmb(0);
    number->setNmb(1000000);
    auto shown = run(4, 0, 4 * 80);
    ASSERT_GE(shown.size(), 18u);
    // 36 is 1 + 2 + ... + 8. The next step is 11 and not 9, and the one from 531 to 642 is 111,
    // which is how a million is reached within 55 updates, or 220 frames.
    EXPECT_EQ(shown[7], "36");
    EXPECT_EQ(shown[8], "47");
    EXPECT_EQ(shown[16], "531");
    EXPECT_EQ(shown[17], "642");
    EXPECT_EQ(shown.back(), "1000000");
    EXPECT_LE(shown.size(), 55u);
}

TEST_F(ActiveNumberTest, ANewTargetMidCountStartsFromTheShownValue) {
    number->setNmb(0);
    number->setNmb(100);
    app.step(8); // 1, then 3
    EXPECT_EQ(text->getString(), "3");
    // The step starts again at 1 from the shown 3: 3 - 1 = 2, then 2 - 2 = 0.
    number->setNmb(0);
    EXPECT_EQ(run(4), (std::vector<std::string>{"2", "0"}));

    number->setNmb(50);
    app.step(2); // no update yet: a new count starts from the previous target
    // The text still reads 0 here, yet the first value is 50 - 1 = 49. The four-frame interval
    // starts afresh as well, or run would report an early update.
    number->setNmb(40);
    EXPECT_EQ(run(4).front(), "49");
}

TEST_F(ActiveNumberTest, LeavingTheSceneStopsTheCountAndLabelsWorkToo) {
    number->setNmb(10);
    number->setNmb(500);
    app.step(8);
    text->removeFromParent();
    app.step(40);
    EXPECT_EQ(text->getString(), "13") << "stopped where it was";

    auto label = widgets::Label::createWithSystemFont("", DEFAULT_FONT, 24);
    scene->addChild(label);
    auto counted = MUIActiveNumber::extend(label, false, 1);
    // The first number is shown at once; then 5 + 1 = 6 after one frame and 6 + 2 = 8 after the
    // next.
    counted->setNmb(5);
    counted->setNmb(8);
    app.step();
    EXPECT_EQ(label->getString(), "6") << "a rate of 1 updates every frame";
    app.step(2);
    EXPECT_EQ(label->getString(), "8");

    EXPECT_FALSE(MUIActiveNumber::extend(display::newNode(), true)) << "a node without text";
}

} // namespace
