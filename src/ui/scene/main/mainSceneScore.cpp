// The play scene's scoring as the player sees it: the score display, the points pop-up, the combo
// display, the fever bar and the fever time's field, music and drain bar (PlayState counts).
#include "src/ui/scene/main/mainScene.h"

#include "engine/actions/Actions.h"
#include "native/SoundManager.h"
#include "src/command/command.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/functions.h"
#include "src/framework/studio/TextFit.h"

#include <cmath>

using namespace engine;

namespace {
constexpr const char* FONT_DIR = "res/images/bmpfont/";
constexpr const char* PLUS_IMAGE = "res/images/bmpfont/font_fh_add_01.png";
constexpr const char* POPUP_FONT = "res/images/bmpfont/font_combo_num_02.png";
constexpr float COMBO_GLYPH_W = 55, COMBO_GLYPH_H = 74;
constexpr float POPUP_X = 280;
constexpr float POPUP_SHOW_TIME = 1;
constexpr const char* COMBO_NUM = "combonum";
constexpr const char* COMBO_LABEL = "combolabel";
constexpr int COMBO_Z = 2;
constexpr float COMBO_GROW = 2, COMBO_GROW_TIME = 0.2f, COMBO_FADE_TIME = 0.6f, COMBO_LABEL_TIME = 1;
constexpr const char* SKILL_SOUND = "res/sound/item.mp3";
constexpr const char* FEVER_MUSIC = "res/sound/fever.mp3";
constexpr const char* DRAIN_FRAME = "main_bar_3.png";
constexpr const char* DRAIN_NAME = "feverShowBar";
constexpr int DRAIN_Z = 3;
constexpr float DRAIN_STEP = 0.1f;
constexpr int WALL_GROUP_ALL = 3, WALL_GROUP_SIDES = 2, WALL_GROUP_TOP = 1;
constexpr float TALL_SCREEN = 1136;

std::string backgroundImage(bool fever) {
    const bool tall = UI_VSIZE.h == TALL_SCREEN;
    if (fever) return tall ? "res/images/main_fever_bg_1136.jpg" : "res/images/main_fever_bg.jpg";
    return tall ? "res/images/main_bg_1136.jpg" : "res/images/main_bg.jpg";
}

std::string comboFile(const char* kind, int set) {
    return std::string(FONT_DIR) + "font_combo_" + kind + "_0" + std::to_string(set) + ".png";
}
} // namespace

void mainScene::addScore(int balltype) {
    const BallData& row = PlayState::ballData(balltype);
    // The combo multiplier is the one the previous clear left; this clear raises it afterwards.
    createScoreFont(state.scoreClear(balltype));
    if (text_score) {
        text_score->setString(numberToText(std::round(state.socre)));
        TextFit::fitInNamedFrame(*text_score, *jsonLayout, "img_scoreplate", "img_scorecap");
    }
    addfever(1);
    if (state.countCombo()) createCombo();
    // Once the game is over the clock has stopped for good: a skill then (a fever that could never
    // end, five more seconds on a dead clock) would only leave the field in a broken state.
    if (row.skillid && !isGameOver()) {
        native::SoundManager::getInstance()->playEffect(SKILL_SOUND);
        userProp(row.skillid);
    }
}

void mainScene::createScoreFont(double value) {
    if (!fontLayout) {
        fontLayout = Node::create();
        fontLayout->setPosition(POPUP_X, UI_VSIZE.h / 2);
        auto plus = widgets::ImageView::create(PLUS_IMAGE, widgets::TextureResType::Local);
        plus->setAnchorPoint(Vec2(0, 0.5f));
        plus->setPosition(0, 0);
        fontLayout->addChild(plus);
        auto number = widgets::TextAtlas::create("0", POPUP_FONT, COMBO_GLYPH_W, COMBO_GLYPH_H, "0");
        number->setAnchorPoint(Vec2(0, 0.5f));
        number->setPosition(COMBO_GLYPH_W, 0);
        number->setName("number");
        fontLayout->addChild(number);
        addChild(fontLayout);
    }
    if (auto number = std::dynamic_pointer_cast<widgets::TextAtlas>(fontLayout->getChildByName("number"))) {
        number->setString(numberToText(std::round(value)));
        // The biggest clears (a special ball under both score props, in fever, on a long combo) run
        // to six digits: they shrink to stay on the screen.
        TextFit::fitBetween(*number, number->getPositionX(), UI_VSIZE.w - POPUP_X - TextFit::FRAME_MARGIN);
    }
    fontLayout->stopAllActions();
    fontLayout->setVisible(true);
    fontLayout->runAction(Sequence::create(DelayTime::create(POPUP_SHOW_TIME), Hide::create()));
}

void mainScene::createCombo() {
    state.refreshCombo();
    // An earlier display goes at once, even in the middle of its animation.
    while (jsonLayout->getChildByName(COMBO_NUM))
        jsonLayout->removeChildByName(COMBO_NUM);
    while (jsonLayout->getChildByName(COMBO_LABEL))
        jsonLayout->removeChildByName(COMBO_LABEL);
    const int set = PlayState::comboFontSet(state.combocount);

    const float h = UI_VSIZE.h;
    auto number = widgets::TextAtlas::create(std::to_string(state.combocount), comboFile("num", set),
                                             COMBO_GLYPH_W, COMBO_GLYPH_H, "0");
    number->setPosition(170, h / 2 + 95);
    number->setName(COMBO_NUM);
    jsonLayout->addChild(number, COMBO_Z);
    number->runAction(Sequence::create(ScaleTo::create(COMBO_GROW_TIME, COMBO_GROW),
                                       ScaleTo::create(COMBO_GROW_TIME, 1),
                                       FadeTo::create(COMBO_FADE_TIME, 0), RemoveSelf::create()));

    auto text = widgets::ImageView::create(comboFile("text", set), widgets::TextureResType::Local);
    text->setPosition(410, h / 2 + 100);
    text->setName(COMBO_LABEL);
    jsonLayout->addChild(text, COMBO_Z);
    text->runAction(Sequence::create(DelayTime::create(COMBO_LABEL_TIME), RemoveSelf::create()));
}

void mainScene::addfever(int value) {
    if (state.inFever()) return;
    if (state.addFeverPoints(value)) addFerverTime();
    if (feverBar) feverBar->setPercent(state.feverPercent());
}

void mainScene::addFerverTime() {
    if (state.inFever() || isGameOver()) return; // with the clock stopped a fever would never end
    state.startFever();
    createBlackhold();
    addWall(WALL_GROUP_ALL);
    native::SoundManager::getInstance()->playMusic(FEVER_MUSIC, true);
    jsonLayout->setBackGroundImage(backgroundImage(true), widgets::TextureResType::Local);

    if (feverShowBar) {
        // Never two drain bars: a fever time that starts on the tick the last one ended.
        unschedule(DRAIN_NAME);
        feverShowBar->removeFromParent();
    }
    feverShowBar = widgets::LoadingBar::create(DRAIN_FRAME, widgets::TextureResType::Plist, 100);
    feverShowBar->setName(DRAIN_NAME);
    if (feverBar) {
        feverBar->setPercent(0);
        feverBar->setVisible(false);
        feverShowBar->setAnchorPoint(feverBar->getAnchorPoint());
        feverShowBar->setPosition(feverBar->getPosition());
    }
    jsonLayout->addChild(feverShowBar, DRAIN_Z);
    std::weak_ptr<mainScene> self = weakSelf();
    // On the scene, so the scene's pause stops the drain as well.
    Node::schedule(
        [self](float) {
            auto scene = self.lock();
            if (!scene || scene->state.isPause || !scene->feverShowBar) return;
            scene->feverShowBar->setPercent(scene->feverShowBar->getPercent() - 1);
        },
        DRAIN_STEP, DRAIN_NAME);
}

void mainScene::ferverTimeEnd() {
    state.endFever();
    // What a running effect slot asked for stays until that slot runs out.
    if (state.skillTimes[0] == 0) blackHoldEnd();
    if (state.skillTimes[1] == 0) wallEnd(WALL_GROUP_SIDES);
    if (state.skillTimes[2] == 0) wallEnd(WALL_GROUP_TOP);
    if (feverBar) feverBar->setPercent(0);
    unschedule(DRAIN_NAME);
    if (feverShowBar) {
        feverShowBar->removeFromParent();
        feverShowBar.reset();
    }
    if (feverBar) feverBar->setVisible(true);
    native::SoundManager::getInstance()->playMusic(Command->getSound("fight"), true);
    jsonLayout->setBackGroundImage(backgroundImage(false), widgets::TextureResType::Local);
}
