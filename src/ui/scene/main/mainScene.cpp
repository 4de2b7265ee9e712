// The play scene's construction, its field geometry, the game clock, pause and continue, the end of
// a game and the exit.
#include "src/ui/scene/main/mainScene.h"

#include "engine/core/Director.h"
#include "native/SoundManager.h"
#include "src/command/command.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/debug/debug.h"
#include "src/framework/functions.h"
#include "src/framework/studio/UILayerExtend.h"
#include "src/ui/control/edgeSegmentControl.h"
#include "src/ui/view/pauseView.h"
#include "src/ui/view/resultView.h"

#include <algorithm>

using namespace engine;

namespace {
// Builds and times one game. create() makes the scene shared, then build() loads the panel, adds
// edges, cannons and the first whirlpool, and starts two timers: shooting on the scene itself, the
// game clock on the global scheduler. Because of that split, pausing takes state.isPause for the
// clock, pause() for the scene's timers and pauseField() for the objects in the panel, and
// continueGame() undoes all three. Clock ticks update state and the labels until the time reaches
// 0 and endGame() shows the result.
constexpr const char* PANEL = "Fight_Panel";
constexpr const char* FIGHT_MUSIC = "res/sound/fight.mp3";
constexpr const char* BACKGROUND_MUSIC = "res/sound/background.mp3";
constexpr const char* CLOCK_FRAME = "main_item_2.png";
constexpr const char* CLOCK_RED_FRAME = "main_item_22.png";
constexpr const char* SHOOT_KEY = "shootBall";
constexpr int RED_CLOCK_SECONDS = 10;
constexpr float SHOOT_STEP = 0.1f;
constexpr float CLOCK_STEP = 1.0f;

// A prop id handed over as text; the empty text and anything that is not a number is no prop.
std::optional<int> propIdOf(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    auto n = parseNumber(*text);
    if (!n) return std::nullopt;
    return int(*n);
}
} // namespace

// A function and not a constant, as the places depend on UI_VSIZE.h at the time of the call. At a
// height of 1136 the left wall slides at y 606 from x 0 to 45, the right one from 640 to 600, and
// the top one at x 320 from y 956 down to 916.
std::array<WallPoint, 3> mainScene::WALL_POINTS() {
    const float h = UI_VSIZE.h;
    return {{
        {Vec2(0, h - 530), Vec2(45, h - 530), 0},
        {Vec2(FIELD_WIDTH, h - 530), Vec2(600, h - 530), 0},
        {Vec2(FIELD_WIDTH / 2, h - TOP_MARGIN), Vec2(FIELD_WIDTH / 2, h - 220), 90},
    }};
}

mainScenePtr mainScene::create(const std::optional<std::string>& prop1,
                               const std::optional<std::string>& prop2) {
    auto scene =
        std::make_shared<mainScene>(std::array<std::optional<int>, 2>{propIdOf(prop1), propIdOf(prop2)});
    // Has to wait until the shared pointer exists: build() calls weakSelf(), and
    // shared_from_this() throws when nothing owns the object yet.
    scene->build();
    return scene;
}

ScenePtr mainScene::fromArgs(const std::vector<Value>& args) {
    auto id = [&](size_t i) -> std::optional<std::string> {
        if (i >= args.size()) return std::nullopt;
        const Value& v = args[i];
        if (v.is_string()) return v.get<std::string>();
        if (v.is_number()) return numberToText(v.get<double>());
        return std::nullopt;
    };
    return create(id(0), id(1));
}

mainScene::mainScene(std::array<std::optional<int>, 2> ids) : PhysicsSceneExtend("mainScene"), propIds(ids) {
    setName("mainScene");
    getPhysicsWorld()->setGravity(Vec2(0, 0));
}

mainScene::~mainScene() {
    // A scene dropped without ever running still has its clock on the global scheduler.
    if (PauseResume_pauseEntry) Director::getInstance()->getScheduler().unschedule(PauseResume_pauseEntry);
}

std::weak_ptr<mainScene> mainScene::weakSelf() {
    return std::static_pointer_cast<mainScene>(shared_from_this());
}

void mainScene::build() {
    std::weak_ptr<mainScene> self = weakSelf();
    // The catalogue comes with the game's initialisation; a scene entered before it (a tool asking
    // too early) has nothing to build the field from, and says so.
    if (!Command) {
        ASSERT("mainScene: the game is not initialised yet", DEBUG_ERROR);
        return;
    }
    jsonLayout = std::dynamic_pointer_cast<widgets::Layout>(Command->createNodeByjsonName(PANEL));
    if (!jsonLayout) {
        ASSERT(std::string("mainScene: the panel ") + PANEL + " could not be loaded", DEBUG_ERROR);
        // An empty layout of the field's size takes the panel's place, so the rest of build() can
        // go on using jsonLayout; the labels and the bar are checked for null below.
        jsonLayout = widgets::Layout::create();
        jsonLayout->setContentSize(Size(FIELD_WIDTH, UI_VSIZE.h));
    }
    addChild(jsonLayout);
    Node* root = jsonLayout.get();
    balloon.image = UILayerExtend::getChildAs<widgets::ImageView>(root, "Image_5");
    balloon.isred = false;

    addEdges();

    feverBar = UILayerExtend::getChildAs<widgets::LoadingBar>(root, "bar_fever");
    if (feverBar) feverBar->setPercent(0);
    text_time = UILayerExtend::getChildAs<widgets::Text>(root, "label_time");
    if (text_time) text_time->setString(std::to_string(state.time));
    text_score = UILayerExtend::getChildAs<widgets::Text>(root, "label_score");
    if (text_score) text_score->setString("0");

    prop_item1 = UILayerExtend::getChild(root, "prop_bg1");
    prop_item2 = UILayerExtend::getChild(root, "prop_bg2");
    setPropItem(prop_item1, propIds[0]);
    setPropItem(prop_item2, propIds[1]);

    if (auto pause = UILayerExtend::getChild(root, "btn_Pause")) {
        pause->addTouchEventListener([self](widgets::Widget*, widgets::TouchEventType type) {
            if (type != widgets::TouchEventType::Ended) return;
            if (auto scene = self.lock()) scene->pauseGame();
        });
    }

    addCannons();

    whirlpools[0] = createBlackNode();
    whirlpools[0]->setPosition(FIELD_WIDTH / 2, UI_VSIZE.h - 370);
    jsonLayout->addChild(whirlpools[0], 0);

    // Bound to the scene, so pause() in pauseGame() holds it, unlike the game clock.
    Node::schedule(
        [self](float) {
            if (auto scene = self.lock()) scene->shootTick();
        },
        SHOOT_STEP, SHOOT_KEY);
    shootBall();

    contactListener_ = EventListenerPhysicsContact::create();
    contactListener_->onContactBegin = [self](PhysicsContact& contact) {
        auto scene = self.lock();
        return scene ? scene->onContactBegin(contact) : true;
    };
    addContactListener(contactListener_);

    jsonLayout->setTouchEnabled(true);
    jsonLayout->addTouchEventListener([self](widgets::Widget* sender, widgets::TouchEventType type) {
        if (auto scene = self.lock()) scene->onPanelTouch(sender, type);
    });

    startTime();
    native::SoundManager::getInstance()->playMusic(FIGHT_MUSIC, true);
    command::gameProxy("JNI_TRACKERSCREEN", "mainScene");
}

void mainScene::addEdges() {
    const float top = UI_VSIZE.h - TOP_MARGIN;
    // Left, right, top and bottom. At a height of 1136 the field spans y 40 to 956; the sides
    // start at 0, so they cross the bottom edge and leave no gap in the corners.
    const Vec2 ends[4][2] = {
        {Vec2(0, 0), Vec2(0, top)},
        {Vec2(FIELD_WIDTH, 0), Vec2(FIELD_WIDTH, top)},
        {Vec2(0, top), Vec2(FIELD_WIDTH, top)},
        {Vec2(0, BOTTOM_EDGE), Vec2(FIELD_WIDTH, BOTTOM_EDGE)},
    };
    for (auto& e : ends)
        jsonLayout->addChild(edgeSegmentControl::create(e[0], e[1]), 0);
}

void mainScene::addCannons() {
    for (int i = 1; i <= 4; ++i) {
        // The cannons stand at x 95, 245, 395 and 545. Both halves share one spot, the lower at
        // order 0 and the upper at order 2, which leaves order 1 for things drawn between them.
        // The upper half is held by the panel and not by cannonTable.
        const Vec2 at(95 + 150 * (i - 1), BOTTOM_EDGE);
        auto lower = cannonControl::create(i, true);
        lower->setPosition(at);
        lower->swing();
        cannonTable[size_t(i - 1)] = lower;
        jsonLayout->addChild(lower, 0);
        auto upper = cannonControl::create(i, false);
        upper->setPosition(at);
        upper->swing();
        jsonLayout->addChild(upper, 2);
    }
}

void mainScene::onExit() {
    removeTime();
    native::SoundManager::getInstance()->playMusic(BACKGROUND_MUSIC, true);
}

void mainScene::startTime() {
    // An earlier timer is taken off first; overwriting its handle would leave it running with no
    // way to stop it, and the game would lose two seconds per second.
    removeTime();
    state.skillTimes.fill(0);
    std::weak_ptr<mainScene> self = weakSelf();
    auto& scheduler = Director::getInstance()->getScheduler();
    PauseResume_pauseEntry = scheduler.schedule(
        [self](float) {
            if (auto scene = self.lock()) scene->clockTick();
        },
        CLOCK_STEP);
}

void mainScene::removeTime() {
    if (!PauseResume_pauseEntry) return;
    Director::getInstance()->getScheduler().unschedule(PauseResume_pauseEntry);
    // The 0 makes a second call harmless: endGame() and later onExit() both come here, and the
    // destructor tests the handle too.
    PauseResume_pauseEntry = 0;
}

// Fever time stops the game's time: the combo is still counted, but the tick then returns before
// the clock, the prop buttons and the effect slots are touched.
void mainScene::clockTick() {
    if (state.isPause) return;
    state.tickCombo();
    if (state.inFever()) {
        if (state.tickFever()) ferverTimeEnd();
        return;
    }
    const int time = --state.time;
    if (text_time) text_time->setString(std::to_string(std::max(time, 0)));
    if (balloon.image) {
        // The flag makes the picture load once per change: going from 11 to 10 turns it red, 9
        // leaves it alone, and if the time climbs back above 10 the normal picture returns.
        if (time <= RED_CLOCK_SECONDS && !balloon.isred) {
            balloon.image->loadTexture(CLOCK_RED_FRAME, widgets::TextureResType::Plist);
            balloon.isred = true;
        } else if (time > RED_CLOCK_SECONDS && balloon.isred) {
            balloon.image->loadTexture(CLOCK_FRAME, widgets::TextureResType::Plist);
            balloon.isred = false;
        }
    }
    propTime();
    if (time <= 0) endGame();
    for (int slot : state.tickSkillSlots())
        removeSkill(slot);
}

void mainScene::endGame() {
    removeTime();
    resultWindow = std::make_shared<resultView>(state.socre, state.maxcombo, state.coin);
    resultWindow->show();
    state.isPause = true;
}

void mainScene::pauseGame() {
    if (pauseWindow) return; // one pause view at a time
    state.isPause = true;
    pause();
    pauseField();
    pauseWindow = std::make_shared<pauseView>();
    std::weak_ptr<mainScene> self = weakSelf();
    pauseWindow->addEventListener("EVENT_CONTINUE", [self](const Event&) {
        if (auto scene = self.lock()) scene->continueGame();
    });
    pauseWindow->show();
}

void mainScene::continueGame() {
    state.isPause = false;
    resume();
    resumeField();
    // The view is released after its own callback has returned.
    auto closing = std::move(pauseWindow);
    // The move has already emptied pauseWindow, so pauseGame() can open a new view at once, while
    // the copy in the posted function keeps the old one alive until then.
    Director::getInstance()->post([closing] {});
}

void mainScene::pauseField() {
    // The scene's own pause holds only its own timers: the actions of the field's objects (walls
    // sliding in, swallowed balls shrinking, the pop-ups) are held here. The cannons swing on.
    std::function<void(const NodePtr&)> hold = [&](const NodePtr& node) {
        if (!node || std::dynamic_pointer_cast<cannonControl>(node)) return;
        // A node that was already paused is not recorded, so resumeField() does not wake something
        // held for another reason; its children are still visited.
        if (!node->isPaused()) {
            node->pause();
            pausedField_.push_back(node);
        }
        for (const NodePtr& child : node->getChildren())
            hold(child);
    };
    hold(jsonLayout);
    // May be null before the first pop-up, which hold() accepts. If it hangs in the panel it is
    // paused by now and is not recorded twice.
    hold(fontLayout);
}

void mainScene::resumeField() {
    // The handles are weak, so a node destroyed during the pause is passed over.
    for (auto& weak : pausedField_)
        if (auto node = weak.lock()) node->resume();
    pausedField_.clear();
}
