// The play scene's props: the two prop buttons with their countdown, the dispatch of prop effects
// (from the buttons and from special balls), the ends of timed effects and the effects on the balls.
// The numbers the effects change, and their slots, are PlayState's.
#include "src/ui/scene/main/mainScene.h"

#include "native/SoundManager.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"

using namespace engine;

namespace {
constexpr const char* ITEM_SOUND = "res/sound/item.mp3";
constexpr const char* COUNT_FONT = "res/images/bmpfont/font_bmg_01.png";
constexpr float COUNT_GLYPH_W = 28, COUNT_GLYPH_H = 34;
const Vec2 ICON_POSITION(40, 40);
constexpr float ICON_SCALE = 0.8f;
constexpr uint8_t GREY_OPACITY = 200;
constexpr int GREY_Z = 1, COUNT_Z = 2;
// Skill 13, FEVER, lies past this range, so no button can hold it; it has to reach userProp
// another way.
constexpr int FIRST_PROP = 1, LAST_PROP = 12;
// Ids below this run for PORP_TIME seconds on their button; the others act once.
constexpr int FIRST_INSTANT_PROP = 10;
constexpr int MORE_SECONDS = 5;
constexpr int TOP_LEVEL = 8;
constexpr int BALL_TYPES = 16;

using Skill = PlayState::Skill;
} // namespace

void mainScene::setPropItem(const widgets::WidgetPtr& item, std::optional<int> propId) {
    if (!item) return;
    const size_t index = item == prop_item2 ? 1 : 0;
    PropItem& button = propItems[index];
    button = PropItem{};
    button.item = item;
    if (propId && (*propId < FIRST_PROP || *propId > LAST_PROP)) {
        ASSERT("mainScene: no prop " + std::to_string(*propId) + "; its button stays empty", DEBUG_WARN);
        propId.reset();
    }
    // A button takes touches only once its prop is set up; until then touches reach the field.
    item->setTouchEnabled(bool(propId));
    if (!propId) return;

    button.sid = propId;
    button.prop = DynamicImage::create("res/images/icon/prop_" + std::to_string(*propId) + ".png");
    button.prop->setPosition(ICON_POSITION);
    button.prop->setScale(ICON_SCALE);
    item->addChild(button.prop);

    std::weak_ptr<mainScene> self = weakSelf();
    item->addTouchEventListener([self, index](widgets::Widget*, widgets::TouchEventType type) {
        if (type != widgets::TouchEventType::Ended) return;
        auto scene = self.lock();
        if (!scene) return;
        PropItem& used = scene->propItems[index];
        // Once per game: a used button no longer takes touches, this only guards a stale event.
        if (!used.sid || !used.item->isTouchEnabled()) return;
        const int sid = *used.sid;
        scene->userProp(sid);
        if (sid < FIRST_INSTANT_PROP) {
            used.userTime = PORP_TIME;
            const Size size = used.item->getContentSize();
            const Color3B grey = display::COLOR_GERY;
            used.greenlaytou =
                LayerColor::create(Color4B(grey.r, grey.g, grey.b, GREY_OPACITY), size.width, size.height);
            used.greenlaytou->setAnchorPoint(Vec2(0, 0));
            used.greenlaytou->setPosition(0, 0);
            used.item->addChild(used.greenlaytou, GREY_Z);
            used.labelNum = widgets::TextAtlas::create(std::to_string(PORP_TIME), COUNT_FONT, COUNT_GLYPH_W,
                                                       COUNT_GLYPH_H, "0");
            used.labelNum->setPosition(size.width / 2, size.height / 2);
            used.item->addChild(used.labelNum, COUNT_Z);
        } else if (used.prop) {
            used.prop->removeFromParent();
            used.prop.reset();
        }
        used.item->setTouchEnabled(false);
        native::SoundManager::getInstance()->playEffect(ITEM_SOUND);
    });
}

// Each call takes one off every running button. At 0 the overlay, the number and the icon go;
// later calls skip the button because userTime is no longer positive.
void mainScene::propTime() {
    for (PropItem& button : propItems) {
        if (!button.userTime || *button.userTime <= 0) continue;
        const int left = --*button.userTime;
        const Size size = button.item->getContentSize();
        // The grey sinks towards the bottom as the seconds run out.
        if (button.greenlaytou)
            button.greenlaytou->setContentSize(Size(size.width, size.height * left / PORP_TIME));
        if (button.labelNum) button.labelNum->setString(std::to_string(left));
        if (left > 0) continue;
        if (button.greenlaytou) button.greenlaytou->removeFromParent();
        if (button.labelNum) button.labelNum->removeFromParent();
        if (button.prop) button.prop->removeFromParent();
        button.greenlaytou.reset();
        button.labelNum.reset();
        button.prop.reset();
    }
}

void mainScene::userProp(int sid) {
    switch (sid) {
    case Skill::BLACK_HOLES:
        createBlackhold();
        break;
    case Skill::THREE_WALLS:
        addWall(3);
        break;
    case Skill::SIDE_WALLS:
        addWall(2);
        break;
    case Skill::TOP_WALL:
        addWall(1);
        break;
    case Skill::SCORE_X2:
        socreAddTimes(2);
        break;
    case Skill::SCORE_X3:
        socreAddTimes(3);
        break;
    case Skill::ONE_WHIRLPOOL:
        addwhirlpool(1);
        break;
    case Skill::TWO_WHIRLPOOLS:
        addwhirlpool(2);
        break;
    case Skill::QUICK_SHOOT:
        quickenShoot();
        break;
    case Skill::ONE_COLOUR:
        updateBallType();
        break;
    case Skill::LEVEL_UP:
        upLevelBall();
        break;
    case Skill::MORE_TIME:
        state.time += MORE_SECONDS;
        if (text_time) text_time->setString(std::to_string(state.time));
        break;
    case Skill::FEVER:
        addFerverTime();
        break;
    default:
        return;
    }
    state.startSkillSlots(sid);
}

// Here sid is a slot number from 1 to 6, not a skill id: 4 ends the score props, although skill 4
// is TOP_WALL. Slots 2 and 3 undo the sides and the top, which are wall groups 2 and 1.
void mainScene::removeSkill(int sid) {
    switch (sid) {
    case 1:
        blackHoldEnd();
        break;
    case 2:
        wallEnd(2);
        break;
    case 3:
        wallEnd(1);
        break;
    case 4:
        socreAddTimesEnd();
        break;
    case 5:
        whirlPoolEnd();
        break;
    case 6:
        quickenShootEnd();
        break;
    default:
        break; // the other slots are never set
    }
}

// Balls at TOP_LEVEL or above stay as they are, so a 7 is the highest that can still rise. Entries
// whose ball is gone are skipped.
void mainScene::upLevelBall() {
    for (auto& weak : ballControls)
        if (auto ball = weak.lock(); ball && ball->balltype < TOP_LEVEL) ball->upLevel();
}

// Turns all live balls into the commonest type. With three 2s, three 5s and one 7, the 5s win the
// tie and every ball becomes a 5. A ball whose type is outside 1 to 16 isn't counted but is still
// changed.
void mainScene::updateBallType() {
    // Indexed by the type itself, hence the extra element; entry 0 stays unused.
    std::array<int, BALL_TYPES + 1> counts{};
    for (auto& weak : ballControls)
        if (auto ball = weak.lock(); ball && ball->balltype >= 1 && ball->balltype <= BALL_TYPES)
            ++counts[size_t(ball->balltype)];
    int best = 0, bestCount = 0;
    // Walking upwards with >=: among equally common types the highest wins.
    for (int type = 1; type <= BALL_TYPES; ++type) {
        if (counts[size_t(type)] >= bestCount) {
            best = type;
            bestCount = counts[size_t(type)];
        }
    }
    // With nothing counted, 0 >= 0 holds at every step and best ends at 16, so the result must not
    // be used.
    if (bestCount == 0) return;
    for (auto& weak : ballControls)
        if (auto ball = weak.lock()) ball->updateBallType(best);
}
