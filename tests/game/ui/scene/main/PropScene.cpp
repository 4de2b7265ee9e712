// The prop selection: tiles and slots, starting a game with the picked props, the energy countdown
// as the clock moves, and buying energy from here.
#include "src/ui/scene/main/PropScene.h"
#include "common/ShownMessage.h"
#include "game/ui/scene/main/PropSceneFixture.h"

using namespace engine;
using testing_support::MenuSceneTest;

namespace {

class PropSceneTest : public MenuSceneTest {
  protected:
    explicit PropSceneTest(int height = 960) : MenuSceneTest(height) {}

    void SetUp() override {
        MenuSceneTest::SetUp();
        standInForPlayScene();
    }
    // The profile is made from the store as it stands on entering, so a test must write
    // PLAY_POWER, POWER_TIME and PLAY_PROP before this call. If another scene is running
    // afterwards the result is null, which the expectation reports without ending the test.
    PropScene* open() {
        scene = enter<PropScene>(PROP_SCENE);
        EXPECT_TRUE(scene);
        return scene;
    }
    // Ids count from 1 as in the profile, the vector from 0. An id outside the range makes at()
    // throw; so does 0, because -1 turns into a huge size_t.
    propControl& tile(int id) { return *scene->shopControls.at(size_t(id - 1)); }
    propControl& slot(int j) { return *scene->propControls.at(size_t(j - 1)); }
    Node* panel() { return scene->jsonLayout.get(); }
    std::string countdown() { return textOf(panel(), "label_powertime"); }
    int fullImages() {
        int n = 0;
        // A full unit is recognised by the frame its image shows now, so this checks the display
        // and not Player->power().
        for (auto& img : scene->powerControls)
            n += img->getInspectFrame() == "main_prop_img_06.png";
        return n;
    }
    /// What each tile shows, "id:count" in prop order.
    std::string counts() {
        std::string out;
        // Reads the badge text rather than the count field. Each entry ends in a space, so an
        // expected string must end in one too.
        for (auto& t : scene->shopControls)
            out += t->sid + ":" + t->text->getString() + " ";
        return out;
    }

    /// START without energy: nothing is spent, and a message on screen, in each language, says
    /// the energy is out and when the next unit comes, as the countdown shows it.
    void checkNoEnergyMessage() {
        store->setStringForKey("PLAY_POWER", "0");
        // 75 of the 300 seconds have passed, so the countdown starts from 3m45s.
        store->setStringForKey("POWER_TIME", std::to_string(EPOCH - 75));
        open();
        app.step(30);
        for (const char* lang : {"jp", "en"}) {
            SCOPED_TRACE(lang);
            Player->setlanguage(lang);
            // Read again for each language just before the press, since the countdown may have
            // ticked during the frames of the previous pass. "LAST 3m45s" leaves "3m45s", which
            // the message must contain in both languages.
            std::string left = countdown().substr(5); // after "LAST "
            tapWidget(panel(), "btn_play");
            app.step(20);
            std::string shown = testing_support::newestMessage();
            EXPECT_NE(shown.find(left), std::string::npos) << shown;
            EXPECT_NE(shown.find(std::string(lang) == "jp" ? "エネルギーがありません" : "No energy left"),
                      std::string::npos)
                << shown;
            EXPECT_TRUE(testing_support::newestMessageFitsTheScreen());
        }
        EXPECT_EQ(gamesStarted, 0);
        EXPECT_EQ(Player->power(), 0);
        EXPECT_EQ(store->getStringForKey("POWER_TIME"), std::to_string(EPOCH - 75))
            << "the profile is untouched";
    }

    // Set by open() and not owned here. Once a test has left for another scene it checks only the
    // profile, the store and the recorded game arguments.
    PropScene* scene = nullptr;
};

// The same scene on a design height 176 units greater, for layout that depends on the height.
class PropSceneTallTest : public PropSceneTest {
  protected:
    PropSceneTallTest() : PropSceneTest(1136) {}
};

TEST_F(PropSceneTest, ShowsTheProfileWithTilesInThreeLinesOfFour) {
    store->setStringForKey("MAX_SCORE", "12345.5");
    store->setStringForKey("PLAY_COIN", "777");
    // The saved props are a flat list of id and count pairs: two of prop 3, none of prop 7.
    store->setStringForKey("PLAY_PROP", "3,2,7,0");
    engine::setTargetPlatformOverride(engine::Platform::IOS); // where native commands reach the shell
    open();
    EXPECT_EQ(store_->commands,
              (std::vector<std::pair<std::string, std::string>>{{"JNI_TRACKERSCREEN", "PropScene"}}));
    EXPECT_EQ(textOf(panel(), "label_score"), "12345.5");
    EXPECT_EQ(textOf(panel(), "label_coin"), "777");
    EXPECT_EQ(counts(), "1:0 2:0 3:2 4:0 5:0 6:0 7:0 8:0 9:0 10:0 11:0 12:0 ");
    EXPECT_TRUE(tile(3).data && tile(7).data) << "prop 7 has a record although none is left";
    EXPECT_FALSE(tile(1).data);
    for (int id = 1; id <= 12; ++id) {
        ASSERT_TRUE(tile(id).prop) << "every tile shows its icon, also at count 0";
        EXPECT_EQ(*tile(id).prop->path, "res/images/icon/prop_" + std::to_string(id) + ".png");
    }
    EXPECT_EQ(tile(1).getPosition(), Vec2(80, 650));
    // Tile 8 ends the second line: three columns of 162 to the right of 80 gives 566, and one line
    // of 100 below 650 gives 550.
    EXPECT_EQ(tile(8).getPosition(), Vec2(566, 550));
    EXPECT_EQ(tile(12).getPosition(), Vec2(566, 450));
    EXPECT_EQ(slot(2).getPosition(), Vec2(242, 80));
    EXPECT_TRUE(slot(1).sid.empty());
    EXPECT_FALSE(slot(1).text) << "a slot has no badge";
    ASSERT_EQ(scene->powerControls.size(), 5u);
    EXPECT_EQ(scene->powerControls[4]->getPosition(), Vec2(372, 820));
    EXPECT_EQ(fullImages(), 5);
    EXPECT_EQ(countdown(), "LAST 0m0s");
    EXPECT_FALSE(scene->power_action) << "no countdown at full energy";
}

TEST_F(PropSceneTallTest, TallScreenSpreadsTheLines) {
    open();
    // The first line moves up by the full 176 extra units, from 650 to 826, but the last only by
    // 56, from 450 to 506. The two gaps between the lines thus grow from 100 to 160 each.
    EXPECT_EQ(tile(1).getPosition(), Vec2(80, 826));
    EXPECT_EQ(tile(12).getPosition(), Vec2(566, 506));
    EXPECT_EQ(scene->powerControls[0]->getPosition(), Vec2(180, 996));
}

TEST_F(PropSceneTest, PicksAPropOnceIntoTheFirstFreeSlotAndUnpicksItBack) {
    store->setStringForKey("PLAY_PROP", "3,2,5,1,9,4,7,0");
    open();
    tapNode(tile(3));
    EXPECT_EQ(slot(1).sid, "3");
    EXPECT_EQ(tile(3).text->getString(), "1");
    tapNode(tile(3));
    EXPECT_TRUE(slot(2).sid.empty()) << "a prop goes along once";
    EXPECT_EQ(tile(3).count, 1);
    tapNode(tile(7));
    // Prop 7 has a record with count 0. The second slot is still free here, so only the count can
    // be what refuses the pick.
    EXPECT_TRUE(slot(2).sid.empty()) << "nothing to pick at count 0";
    tapNode(tile(5));
    tapNode(tile(9));
    EXPECT_EQ(slot(2).sid, "5");
    // Prop 9 still shows all 4, so a pick that finds no slot must not lower the tile's count.
    EXPECT_EQ(tile(9).count, 4) << "both slots full";

    tapNode(slot(1));
    EXPECT_TRUE(slot(1).sid.empty());
    EXPECT_FALSE(slot(1).prop);
    EXPECT_EQ(tile(3).text->getString(), "2") << "unpicking returns the tile to its stored count";
    tapNode(slot(1));
    EXPECT_EQ(tile(3).count, 2) << "an empty slot does nothing";
    tapNode(tile(9));
    EXPECT_EQ(slot(1).sid, "9") << "the freed first slot takes the next pick";
    EXPECT_EQ(store->getStringForKey("PLAY_PROP"), "3,2,5,1,9,4,7,0") << "picking never touches the profile";
}

TEST_F(PropSceneTest, StartingSpendsEnergyAndThePickedPropsAndPassesThemInSlotOrder) {
    store->setStringForKey("PLAY_PROP", "3,2,5,1");
    open();
    tapNode(tile(3));
    tapNode(tile(5));
    // Unpicking prop 3 leaves a gap in front of prop 5. The gap must reach the game as an empty
    // first id, not be closed up by moving prop 5 forward.
    tapNode(slot(1)); // only the second slot stays filled
    tapWidget(panel(), "btn_play");
    // No frame runs between the two presses, so the scene is still there to receive the second
    // one. Energy of 4 and a single start below show that it had no effect.
    tapWidget(panel(), "btn_play"); // a second press before the switch spends nothing more
    app.step();
    EXPECT_EQ(runningScene(), "mainScene");
    ASSERT_EQ(gamesStarted, 1);
    EXPECT_EQ(gameArgs, (std::vector<Value>{"", "5"}));
    EXPECT_EQ(Player->power(), 4);
    EXPECT_EQ(store->getStringForKey("PLAY_POWER"), "4");
    EXPECT_EQ(store->getStringForKey("POWER_TIME"), std::to_string(EPOCH))
        << "spending from full starts the refill clock";
    EXPECT_EQ(Player->props().at("5").count, 0);
    EXPECT_EQ(Player->props().at("3").count, 2);
    // Only prop 5 was spent, and its record stays in the list with count 0. Prop 3 was put back
    // before the start and keeps both.
    EXPECT_EQ(store->getStringForKey("PLAY_PROP"), "3,2,5,0");
}

TEST_F(PropSceneTest, StartingWithEmptySlotsPassesTwoEmptyIds) {
    open();
    tapWidget(panel(), "btn_play");
    app.step();
    EXPECT_EQ(gameArgs, (std::vector<Value>{"", ""}));
    // With nothing picked, the start must not write any prop record either.
    EXPECT_EQ(store->getStringForKey("PLAY_PROP"), "");
}

TEST_F(PropSceneTest, WithoutEnergyPlayDoesNothingUntilTheRefill) {
    store->setStringForKey("PLAY_POWER", "0");
    store->setStringForKey("POWER_TIME", std::to_string(EPOCH - 10));
    store->setStringForKey("PLAY_PROP", "3,1");
    open();
    tapNode(tile(3));
    tapWidget(panel(), "btn_play");
    app.step(POP_FRAMES);
    EXPECT_EQ(runningScene(), "PropScene");
    EXPECT_EQ(gamesStarted, 0);
    EXPECT_EQ(Player->power(), 0);
    // The pick lowered only the tile's count; the profile would change at a successful start.
    EXPECT_EQ(Player->props().at("3").count, 1);
    EXPECT_FALSE(scene->buyView->basepanel) << "no view";
    // Energy comes from a purchase here, not from waiting. The pop-in has to finish before the
    // view's button is tapped.
    tapWidget(panel(), "btn_addPower");
    app.step(POP_FRAMES);
    tapWidget(scene->buyView->basepanel.get(), "btn_ok");
    app.step(10);
    EXPECT_EQ(fullImages(), 5);
    tapWidget(panel(), "btn_play");
    app.step();
    EXPECT_EQ(gameArgs, (std::vector<Value>{"3", ""})) << "the pick survives the purchase";
}

TEST_F(PropSceneTest, WithoutEnergyPlaySaysWhenTheNextUnitComesInThePlayersLanguage) {
    checkNoEnergyMessage();
}

// Repeated on the tall screen because the message also has to fit that height.
TEST_F(PropSceneTallTest, WithoutEnergyPlaySaysWhenTheNextUnitComesInThePlayersLanguage) {
    checkNoEnergyMessage();
}

TEST_F(PropSceneTest, CountdownFollowsTheClockAndFillsUnitByUnit) {
    // The countdown ticks once a second; the fixed clock reads one second more at each tick.
    store->setStringForKey("PLAY_POWER", "2");
    // 10 seconds are already waited, which leaves 290, or 4m50s.
    store->setStringForKey("POWER_TIME", std::to_string(EPOCH - 10));
    open();
    EXPECT_EQ(countdown(), "LAST 4m50s");
    EXPECT_EQ(fullImages(), 2);
    EXPECT_TRUE(scene->power_action);
    app.step(60);
    EXPECT_EQ(countdown(), "LAST 4m49s");

    // The clock stands at EPOCH + 1 after the first tick. Adding 288 and the tick's own second
    // gives EPOCH + 290, exactly 300 after EPOCH - 10, so this checks the boundary itself.
    native::Clock::getInstance().advance(288); // the next tick reads exactly 300 s since the refill time
    app.step(60);
    EXPECT_EQ(countdown(), "LAST 5m0s") << "starts again at five minutes, never negative";
    EXPECT_EQ(fullImages(), 3);
    EXPECT_EQ(store->getStringForKey("PLAY_POWER"), "3");
    EXPECT_EQ(store->getStringForKey("POWER_TIME"), std::to_string(EPOCH + 290));

    // The tick reads EPOCH + 650, 360 seconds after the last refill time. One unit uses 300 of
    // them and the other 60 count towards the next, leaving 4m0s.
    native::Clock::getInstance().advance(359); // one more unit, and a minute towards the next
    app.step(60);
    EXPECT_EQ(countdown(), "LAST 4m0s") << "the part of an interval already waited is kept";
    EXPECT_EQ(fullImages(), 4);

    // The refill time has moved on to EPOCH + 590 and the tick reads EPOCH + 890, again exactly
    // one interval, which brings the fifth unit.
    native::Clock::getInstance().advance(239);
    app.step(60);
    EXPECT_EQ(countdown(), "LAST 0m0s");
    EXPECT_EQ(fullImages(), 5);
    EXPECT_FALSE(scene->power_action) << "the countdown stops at the fifth unit";
    EXPECT_EQ(store->getStringForKey("POWER_TIME"), "0");
    // Two more intervals' worth of time must not lift the energy above five or start the countdown
    // again.
    native::Clock::getInstance().advance(600);
    app.step(120);
    EXPECT_EQ(countdown(), "LAST 0m0s");
    EXPECT_EQ(Player->power(), 5);
}

TEST_F(PropSceneTest, AClockSetBackAddsNothingAndShowsMoreThanFiveMinutes) {
    store->setStringForKey("PLAY_POWER", "2");
    // A refill time 100 seconds ahead counts as negative waiting: 300 + 100 gives 400 seconds, or
    // 6m40s.
    store->setStringForKey("POWER_TIME", std::to_string(EPOCH + 100));
    open();
    EXPECT_EQ(countdown(), "LAST 6m40s");
    EXPECT_EQ(Player->power(), 2);
    // With the tick's second the clock is at EPOCH + 151, 51 past the refill time, so 249 seconds
    // remain. The lead simply runs out and no unit is added.
    native::Clock::getInstance().advance(150);
    app.step(60);
    EXPECT_EQ(countdown(), "LAST 4m9s");
    EXPECT_EQ(fullImages(), 2);
}

// A clock set back by far more than one interval (30 days here, at start or while the scene is open)
// never stalls the refill: the wait is at most one interval, and no energy is taken away.
TEST_F(PropSceneTest, AClockSetBackFarNeverMakesTheRefillWaitLongerThanOneInterval) {
    store->setStringForKey("PLAY_POWER", "3");
    store->setStringForKey("POWER_TIME", std::to_string(EPOCH + 30 * 86400));
    open();
    EXPECT_EQ(countdown(), "LAST 5m0s");
    EXPECT_EQ(Player->power(), 3);
    // The refill time is moved to the present and saved, unlike the small lead of 100 seconds in
    // the test above, which is waited out.
    EXPECT_EQ(store->getStringForKey("POWER_TIME"), std::to_string(EPOCH));

    native::Clock::getInstance().advance(-30 * 86400); // set back again while the scene is open
    app.step(60);
    EXPECT_EQ(countdown(), "LAST 5m0s");
    EXPECT_EQ(fullImages(), 3);
    // The tick after the set-back started a new interval from the new present, so these 300
    // seconds and the next tick's own complete it.
    native::Clock::getInstance().advance(300);
    app.step(60);
    EXPECT_EQ(fullImages(), 4);
}

TEST_F(PropSceneTest, BuyingEnergyStopsTheCountdownAndRefreshesEverything) {
    store->setStringForKey("PLAY_POWER", "1");
    store->setStringForKey("POWER_TIME", std::to_string(EPOCH - 100));
    open();
    tapWidget(panel(), "btn_addPower");
    app.step(POP_FRAMES);
    ASSERT_TRUE(scene->buyView->basepanel);
    tapWidget(scene->buyView->basepanel.get(), "btn_ok");
    EXPECT_EQ(textOf(panel(), "label_coin"), "9000");
    EXPECT_EQ(countdown(), "LAST 0m0s");
    EXPECT_EQ(fullImages(), 5);
    EXPECT_FALSE(scene->power_action);
    // Two seconds of frames, long enough for a countdown left running to overwrite the label.
    app.step(120);
    EXPECT_EQ(countdown(), "LAST 0m0s") << "no tick of the old countdown comes back";

    // The same view opens again for the next purchase.
    auto view = scene->buyView;
    tapWidget(panel(), "btn_addPower");
    app.step(POP_FRAMES);
    EXPECT_EQ(scene->buyView, view);
    tapWidget(view->basepanel.get(), "btn_ok");
    // The second purchase goes through with energy already full and takes another 1000 coins.
    EXPECT_EQ(textOf(panel(), "label_coin"), "8000");
}

TEST_F(PropSceneTest, OtherButtonsLeaveAndDropThePicks) {
    store->setStringForKey("PLAY_PROP", "3,1");
    open();
    tapNode(tile(3));
    tapWidget(panel(), "btn_getitem");
    app.step();
    EXPECT_EQ(runningScene(), "LuckScene");
    // The pick lived only in the scene, so leaving without a start costs neither the prop nor
    // energy.
    EXPECT_EQ(store->getStringForKey("PLAY_PROP"), "3,1");
    EXPECT_EQ(Player->power(), 5);
}

} // namespace
