// Draws every panel at both screen heights with what its scene adds (cannons, whirlpool, balls, prop
// tiles, wheel icons), checks that each looked-up picture really shows, and, when
// PIPPALO_PANEL_SHOTS names a folder, saves the screenshots there for review.
#include "common/Headless.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/PanelReader.h"
#include "engine/widgets/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;
using testing_support::Backend;
using testing_support::Headless;

namespace {

// Fills the sprite frame cache and the armature data that frame(), the Plist widgets and
// Armature::create look names up in, so it has to run before build(). It returns void because the
// gtest ASSERT macros need that; a failed assert leaves this helper at once, so the entries after
// it are not loaded.
void loadAtlases() {
    auto& cache = Director::getInstance()->getSpriteFrameCache();
    for (const char* p : {"res/images/main.plist", "res/images/actionfire.plist", "res/images/font.plist",
                          "res/images/tips.plist", "res/images/loading.plist", "res/images/start.plist"})
        ASSERT_TRUE(cache.addSpriteFramesWithFile(p)) << p;
    ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("res/images/xuanzhuan.ExportJson"));
}

// Takes its picture from an atlas by frame name, so the frame must come from one of the plists
// loaded above. Rotation is in degrees.
SpritePtr frame(const std::string& name, Vec2 at, float scale = 1, float rotation = 0) {
    auto s = Sprite::createWithSpriteFrameName(name);
    s->setPosition(at);
    s->setScale(scale);
    s->setRotation(rotation);
    return s;
}

// Unlike frame(), this takes a path to a picture file of its own, not a name inside an atlas.
widgets::ImageViewPtr fileImage(const std::string& file, Vec2 at, float scale = 1) {
    auto i = widgets::ImageView::create(file);
    i->setPosition(at);
    i->setScale(scale);
    return i;
}

// What the play scene adds to its panel: cannons at the foot, the whirlpool, balls in flight.
void stageFight(const widgets::WidgetPtr& panel, float H, bool fever) {
    // One tilt for each of the four cannons, read as swing[i - 1]; both halves of a cannon get the
    // same value so that they stay aligned.
    const float swing[] = {-12, 5, -3, 15};
    for (int i = 1; i <= 4; ++i) {
        Vec2 at(95 + 150 * (i - 1), 40);
        // The lower half goes in at order 0 and the upper half at 2, so the balls added at order 1
        // are drawn between them. The cannons stand at x = 95, 245, 395 and 545.
        panel->addChild(frame("main_gun_" + std::to_string(i) + "_down.png", at, 1, swing[i - 1]), 0);
        panel->addChild(frame("main_gun_" + std::to_string(i) + "_top.png", at, 1, swing[i - 1]), 2);
    }
    panel->addChild(frame("main_ball_3.png", Vec2(245, 70)), 1);
    auto pool = frame("main_item_8.png", Vec2(320, H - 370), 1.25f);
    panel->addChild(pool, 0);
    // Must keep as many entries as the loop below has rounds (18). Every number from 1 to 16
    // occurs, so each of those ball pictures is drawn at least once.
    const int types[] = {1, 2, 5, 4, 9, 6, 12, 1, 7, 3, 14, 8, 16, 2, 11, 13, 10, 15};
    for (int k = 0; k < 18; ++k) {
        // Scatters the balls without a random source, so every run gives the same picture. x stays
        // within 60 to 579 and y within 180 to H - 251. For k = 4 at height 960: 548 % 520 = 28
        // gives x = 88, and 1052 % 530 = 522 gives y = 702.
        float x = 60 + float((k * 137) % 520), y = 180 + float((k * 263) % int(H - 430));
        panel->addChild(frame("main_ball_" + std::to_string(types[k]) + ".png", Vec2(x, y)), 1);
    }
    auto icon = fileImage("res/images/icon/prop_9.png", Vec2(40, 40), 0.8f);
    panel->getWidgetByName("prop_bg1")->addChild(icon);
    auto icon2 = fileImage("res/images/icon/prop_5.png", Vec2(40, 40), 0.8f);
    auto slot2 = panel->getWidgetByName("prop_bg2");
    slot2->addChild(icon2);
    // Translucent and one order above the icon, so the icon still shows through the grey.
    auto grey = LayerColor::create(Color4B(0x6b, 0x6a, 0x6a, 200), 80, 56);
    slot2->addChild(grey, 1);
    // The cast yields null when the widget is missing or is no LoadingBar, and the percentage is
    // then left alone. In fever this bar is emptied because a second one is laid over the same
    // spot below.
    if (auto bar = std::dynamic_pointer_cast<widgets::LoadingBar>(panel->getWidgetByName("bar_fever")))
        bar->setPercent(fever ? 0 : 64);
    if (fever) {
        auto bg = std::dynamic_pointer_cast<widgets::Layout>(panel);
        if (bg)
            bg->setBackGroundImage(H == 1136 ? "res/images/main_fever_bg_1136.jpg"
                                             : "res/images/main_fever_bg.jpg",
                                   widgets::TextureResType::Local);
        auto drain = widgets::LoadingBar::create("main_bar_3.png", widgets::TextureResType::Plist, 70);
        drain->setPosition(panel->getWidgetByName("bar_fever")->getPosition());
        panel->addChild(drain, 3);
        // Relies on the armature file that loadAtlases() registered. As a child of the whirlpool
        // sprite, it is placed in that sprite's own coordinates.
        auto hole = Armature::create("xuanzhuan");
        hole->setPosition(Vec2(45, 45));
        hole->setScale(1.5f);
        hole->getAnimation()->playWithIndex(0);
        pool->addChild(hole);
        for (float x : {45.0f, 595.0f}) {
            auto wall = frame("main_item_11.png", Vec2(x, H - 530));
            panel->addChild(wall, 0);
        }
        panel->addChild(frame("main_item_11.png", Vec2(320, H - 220), 1, 90), 0);
        panel->addChild(fileImage("res/images/bmpfont/font_combo_text_05.png", Vec2(410, H / 2 + 100)), 2);
        auto num = fileImage("res/images/bmpfont/font_combo_num_05.png", Vec2(170, H / 2 + 95));
        num->setScale(0.36f, 1.0f); // about three glyphs of the strip, enough to judge the look
        panel->addChild(num, 2);
    } else {
        // Puts the shot in line with the second cannon, which stands at x = 245 and is tilted by 5
        // degrees: 200 * sin(5°) is about 17, so x is about 262.
        panel->addChild(frame("action_fire_03.png", Vec2(245 + 200 * std::sin(5 * 3.14159f / 180), 40 + 120)),
                        2);
    }
}

// What the prop selection adds: twelve tiles with counts, two slots, five energy units.
void stageProp(const widgets::WidgetPtr& panel, float H) {
    // Row spacing depends on the screen height: the three rows lie at y = 650, 550 and 450 on the
    // short screen, and at 826, 666 and 506 on the tall one.
    float gap = H == 1136 ? 160 : 100;
    for (int i = 1; i <= 12; ++i) {
        // Turns the 1-based number into a row L and a column C, four to a row. Tile 7 gets L = 1
        // and C = 2, so x = 404.
        int L = (i - 1) / 4, C = (i - 1) % 4;
        auto tile = widgets::ImageView::create("main_prop_img_01.png", widgets::TextureResType::Plist);
        tile->setPosition(Vec2(80 + 162 * C, H - 310 - gap * L));
        tile->addChild(fileImage("res/images/icon/prop_" + std::to_string(i) + ".png", Vec2(46, 46)));
        auto badge = frame("main_prop_img_02.png", Vec2(85, 10));
        // Made-up counts from 0 to 4 that include the zero case: tile 1 shows 2, tile 5 shows 0.
        auto count = widgets::Text::create(std::to_string((i * 7) % 5), "Helvetica", 22);
        count->setTextColor(Color4B(0, 0, 0, 255));
        count->setPosition(Vec2(18, 18));
        badge->addChild(count);
        tile->addChild(badge);
        panel->addChild(tile);
    }
    for (int j = 0; j < 2; ++j) {
        auto slot = widgets::ImageView::create("main_prop_img_01.png", widgets::TextureResType::Plist);
        slot->setPosition(Vec2(80 + 162 * j, 80));
        // Only the first slot is filled, so one picture shows both a taken and an empty slot.
        if (j == 0) slot->addChild(fileImage("res/images/icon/prop_7.png", Vec2(46, 46)));
        panel->addChild(slot);
    }
    for (int k = 1; k <= 5; ++k)
        panel->addChild(frame(k <= 3 ? "main_prop_img_06.png" : "main_prop_img_07.png",
                              Vec2(180 + 48 * (k - 1), H - 140), 0.8f));
}

// The lucky draw: the twelve icons at radius 225 on the wheel.
void stageLuck(const widgets::WidgetPtr& panel) {
    auto wheel = panel->getWidgetByName("img_luck");
    Size s = wheel->getContentSize();
    for (int i = 1; i <= 12; ++i) {
        // The angle is in radians, 30 degrees per icon plus a fixed turn. With sin on x and cos on
        // y, zero points straight up and growing angles run clockwise. Icon 1 gets about 17.285,
        // which is 4.719 after two full turns, so it sits almost exactly at the left of the hub.
        double a = (i + 0.5) * (2 * 3.14159265358979 / 12) + 16.5;
        wheel->addChild(fileImage(
            "res/images/icon/prop_" + std::to_string(i) + ".png",
            Vec2(float(s.width / 2 + 225 * std::sin(a)), float(s.height / 2 + 225 * std::cos(a))), 0.8f));
    }
}

struct Shot {
    std::string name;  // of the saved picture
    std::string under; // full-screen panel drawn below a pop-up (empty: none)
    std::string panel; // the panel file
    // Heeded only when Fight_Panel is the main panel; below a pop-up the fight is staged without
    // fever.
    bool fever = false;
};

// Full-screen panels have a separate layout for the tall screen: Fight_Panel becomes
// res/Fight_Panel_1136.json at 1136 and res/Fight_Panel.json at any other height.
std::string fileFor(const std::string& panel, int H) {
    return "res/" + panel + (H == 1136 ? "_1136" : "") + ".json";
}

// Puts the scene together and adds to looked the one panel whose pictures are to be checked, which
// is the pop-up when there is one. If that panel fails to load, looked stays empty and the scene
// is still returned; the test catches this by its size.
ScenePtr build(const Shot& shot, int H, std::vector<widgets::WidgetPtr>& looked) {
    auto scene = Scene::create();
    // Loads a panel and adds it to the scene, returning null on failure. Pop-ups use one file for
    // both heights, so they are centred by hand: a 400 x 300 one at height 960 goes to (120, 330).
    auto place = [&](const std::string& panelName, bool popup) {
        std::string file = popup ? "res/" + panelName + ".json" : fileFor(panelName, H);
        auto root = widgets::PanelReader::load(file);
        EXPECT_TRUE(root) << file;
        // EXPECT_TRUE only records the failure and carries on, so null has to be turned away here
        // before root is used.
        if (!root) return widgets::WidgetPtr();
        if (popup) {
            // The dimming layer at order 5 lies over the screen below at 0 and under the pop-up at
            // 6.
            scene->addChild(LayerColor::create(Color4B(0, 0, 0, 200), 640, float(H)), 5);
            Size s = root->getContentSize();
            root->setPosition(Vec2((640 - s.width) / 2, (float(H) - s.height) / 2));
        }
        scene->addChild(root, popup ? 6 : 0);
        return root;
    };
    if (!shot.under.empty()) {
        auto under = place(shot.under, false);
        // Only the fight is dressed up below a pop-up; other panels there appear as their file
        // lays them out.
        if (under && shot.under == "Fight_Panel") stageFight(under, float(H), false);
        auto top = place(shot.panel, true);
        if (top) looked.push_back(top);
        return scene;
    }
    auto root = place(shot.panel, false);
    if (!root) return scene;
    if (shot.panel == "Fight_Panel") stageFight(root, float(H), shot.fever);
    if (shot.panel == "Prop_Panel") stageProp(root, float(H));
    if (shot.panel == "luckPanel") stageLuck(root);
    looked.push_back(root);
    return scene;
}

const std::vector<Shot>& shots() {
    static const std::vector<Shot> all = {
        {"title", "", "Begin_Panel"},
        {"props", "", "Prop_Panel"},
        {"play", "", "Fight_Panel"},
        {"play_fever", "", "Fight_Panel", true},
        {"luck", "", "luckPanel"},
        {"pause", "Fight_Panel", "Pause_Panel"},
        {"result", "Fight_Panel", "Result_Panel"},
        {"buy_power", "Prop_Panel", "buyPower_Panel"},
        {"option", "Begin_Panel", "Option_Panel"},
        {"terms", "Begin_Panel", "treatyPanel"},
    };
    return all;
}

// Widgets whose picture must show where they stand (labels may be empty until code fills them).
std::vector<std::string> pictures(const std::string& panel) {
    if (panel == "Begin_Panel") return {"btn_play", "Image_1", "btn_moreGame", "btn_act", "btn_install"};
    if (panel == "Prop_Panel") return {"btn_play", "btn_getitem", "btn_addPower", "btn_back"};
    if (panel == "Fight_Panel") return {"Image_5", "prop_bg1", "btn_Pause"};
    if (panel == "luckPanel")
        return {"img_luck", "btn_start", "btn_back", "btn_buy1", "btn_buy2", "btn_buy3"};
    if (panel == "Pause_Panel")
        return {"btn_close", "btn_retire", "btn_bgmon", "btn_bgmoff", "btn_seon", "btn_seoff"};
    if (panel == "Result_Panel") return {"btn_ok", "btn_tw"};
    if (panel == "buyPower_Panel") return {"img_title", "btn_close", "btn_ok"};
    if (panel == "Option_Panel")
        return {"btn_close", "btn_bgmon", "btn_bgmoff", "btn_seon", "btn_seoff", "btn_jp", "btn_en"};
    if (panel == "treatyPanel") return {"btn_lookgy", "btn_ok"};
    // A panel not listed above yields no names, so its pictures go unchecked without any failure.
    // A new entry in shots() needs its own line here.
    return {};
}

bool differs(Color4B a, Color4B b) {
    // Uses twice the default tolerance of near(), so slight rounding in the blending does not pass
    // for a visible picture.
    return !testing_support::near(a, b, 6);
}

} // namespace

// Each shot at each height gets a fresh engine, its atlases, a built scene and, if asked for, a
// screenshot. Then each listed widget is hidden and shown again in turn, and the pixel at its
// centre has to change.
TEST(PanelShots, EveryPanelDrawsItsPicturesAtBothHeights) {
    const char* dir = std::getenv("PIPPALO_PANEL_SHOTS");
    if (dir) std::filesystem::create_directories(dir);
    for (int H : {960, 1136}) {
        for (auto& shot : shots()) {
            // Comes before loadAtlases() and build(), since both work through the engine it stands
            // up. It is torn down at the end of each round, so no scene carries over to the next
            // shot.
            Headless app(Backend::Software, H);
            loadAtlases();
            std::vector<widgets::WidgetPtr> looked;
            auto scene = build(shot, H, looked);
            app.show(scene);
            // Runs 12 frames, 0.2 seconds of game time; only the last is drawn, and that is the
            // one the screenshot and the first pixel read see.
            app.step(12);
            // Has to stop the test here, because front() on an empty vector is undefined.
            ASSERT_EQ(looked.size(), 1u) << shot.name;
            auto root = looked.front();
            if (dir) {
                std::string path = std::string(dir) + "/" + shot.name + "_" + std::to_string(H) + ".png";
                EXPECT_TRUE(app.screenshot(path)) << path;
            }
            if (shot.fever) continue;
            for (auto& name : pictures(shot.panel)) {
                auto w = root->getWidgetByName(name);
                ASSERT_TRUE(w) << shot.name << ": " << name;
                // A widget's position is given in its parent's coordinates, so the parent converts
                // it to the screen point to read.
                Vec2 at = w->getParent()->convertToWorldSpace(w->getPosition());
                int x = int(std::lround(at.x)), y = int(std::lround(at.y));
                // a picture's centre looks different with the widget hidden
                Color4B shown = app.pixel(x, y);
                w->setVisible(false);
                // pixel() reads the last drawn frame, so hiding the widget has no effect on it
                // until another frame is drawn.
                app.step(1);
                Color4B hidden = app.pixel(x, y);
                // Shown and drawn again, so that the next widget is compared against the complete
                // panel.
                w->setVisible(true);
                app.step(1);
                EXPECT_TRUE(differs(shown, hidden))
                    << shot.name << " at " << H << ": " << name << " draws nothing at its centre";
            }
            // The streamed message is evaluated only when the check fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(app.warnings().empty()) << shot.name << ": " << app.warnings().front();
            ArmatureDataManager::getInstance().removeArmatureFileInfo("res/images/xuanzhuan.ExportJson");
        }
    }
}
