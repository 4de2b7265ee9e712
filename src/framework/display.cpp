// display: scene switching through a registry of scene names, and the factories with the system's
// defaults.
#include "src/framework/display.h"

#include "engine/actions/Actions.h"
#include "engine/base/UniformDraw.h"
#include "engine/core/Director.h"
#include "engine/widgets/Scale9Sprite.h"
#include "src/framework/CountdownTimer.h"
#include "src/framework/GameServices.h"
#include "src/framework/WindowManager.h"
#include "src/framework/mComponent/LabelArea.h"
#include "src/framework/mComponent/LabelElement.h"
#include "src/framework/mComponent/MUIAlter.h"
#include "src/framework/mComponent/MUILoading.h"
#include "src/framework/mComponent/MUIProgressBar.h"
#include "src/framework/mComponent/ScrollScreenMsg.h"
#include "src/framework/nodes/LayerExtend.h"
#include "src/framework/nodes/SceneExtend.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

using namespace engine;

namespace display {

namespace {
// A function-local static is constructed on first use, so a scene can be registered from another
// file's static initialiser without depending on initialisation order. The map is ordered by name,
// which fixes the order registeredScenes returns.
std::map<std::string, CheckedSceneFactory>& registry() {
    static std::map<std::string, CheckedSceneFactory> r;
    return r;
}
/// Which registered name built each live scene.
std::vector<std::pair<std::weak_ptr<Scene>, std::string>>& builtScenes() {
    // Weak pointers, so that being listed here does not keep a scene alive. Entries of destroyed
    // scenes stay until the next buildScene drops them.
    static std::vector<std::pair<std::weak_ptr<Scene>, std::string>> b;
    return b;
}
// Holds the hook that resetWindowStack runs. It is empty until setWindowStackReset installs one,
// so it must be tested before it is called.
std::function<void()>& windowStackReset() {
    static std::function<void()> f;
    return f;
}
// Only LOCAL_PATH selects a file; every other value, not just PLIST_PATH, is treated as a
// sprite-frame name.
widgets::TextureResType resType(int type) {
    return type == LOCAL_PATH ? widgets::TextureResType::Local : widgets::TextureResType::Plist;
}
// The prefix of the engine's transition class names, accepted in front of a key.
const std::string TRANSITION_CLASS_PREFIX = "TRANSITION";
} // namespace

const std::map<std::string, Vec2>& ANCHOR_POINTS() {
    static const std::map<std::string, Vec2> m = {
        {"CENTER", {0.5f, 0.5f}}, {"TOP_LEFT", {0, 1}},       {"TOP_CENTER", {0.5f, 1}},
        {"TOP_RIGHT", {1, 1}},    {"CENTER_LEFT", {0, 0.5f}}, {"CENTER_RIGHT", {1, 0.5f}},
        {"BOTTOM_LEFT", {0, 0}},  {"BOTTOM_RIGHT", {1, 0}},   {"BOTTOM_CENTER", {0.5f, 0}},
    };
    return m;
}

// Keys are upper-case and carry no class prefix, because wrapSceneWithTransition normalises its
// text to that form before the lookup. A count of 3 marks the kinds that take an extra parameter,
// and these need a usable default in the third field; with a count of 2 that field is not read.
// The sorted key order also decides which entry a random draw lands on.
const std::map<std::string, TransitionEntry>& SCENE_TRANSITIONS() {
    using K = TransitionKind;
    using O = TransitionOrientation;
    static const std::map<std::string, TransitionEntry> m = {
        {"CROSSFADE", {K::CrossFade, 2, {}}},
        {"FADE", {K::Fade, 3, Color3B(0, 0, 0)}},
        {"FADEBL", {K::FadeBL, 2, {}}},
        {"FADEDOWN", {K::FadeDown, 2, {}}},
        {"FADETR", {K::FadeTR, 2, {}}},
        {"FADEUP", {K::FadeUp, 2, {}}},
        {"FLIPANGULAR", {K::FlipAngular, 3, O::LeftOver}},
        {"FLIPX", {K::FlipX, 3, O::LeftOver}},
        {"FLIPY", {K::FlipY, 3, O::UpOver}},
        {"JUMPZOOM", {K::JumpZoom, 2, {}}},
        {"MOVEINB", {K::MoveInB, 2, {}}},
        {"MOVEINL", {K::MoveInL, 2, {}}},
        {"MOVEINR", {K::MoveInR, 2, {}}},
        {"MOVEINT", {K::MoveInT, 2, {}}},
        {"PAGETURN", {K::PageTurn, 3, false}},
        {"ROTOZOOM", {K::RotoZoom, 2, {}}},
        {"SHRINKGROW", {K::ShrinkGrow, 2, {}}},
        {"SLIDEINB", {K::SlideInB, 2, {}}},
        {"SLIDEINL", {K::SlideInL, 2, {}}},
        {"SLIDEINR", {K::SlideInR, 2, {}}},
        {"SLIDEINT", {K::SlideInT, 2, {}}},
        {"SPLITCOLS", {K::SplitCols, 2, {}}},
        {"SPLITROWS", {K::SplitRows, 2, {}}},
        {"TURNOFFTILES", {K::TurnOffTiles, 2, {}}},
        {"ZOOMFLIPANGULAR", {K::ZoomFlipAngular, 2, {}}},
        {"ZOOMFLIPX", {K::ZoomFlipX, 3, O::LeftOver}},
        {"ZOOMFLIPY", {K::ZoomFlipY, 3, O::UpOver}},
    };
    return m;
}

// Wraps the plain factory in the checked signature so that the registry holds one kind only. The
// wrapper leaves the reason untouched, so when it returns null buildScene supplies its general
// message. An empty factory still registers the name, but building it gives null.
void registerScene(const std::string& name, SceneFactory factory) {
    registry()[name] = [factory = std::move(factory)](const std::vector<Value>& args, std::string&) {
        return factory ? factory(args) : nullptr;
    };
}
void registerCheckedScene(const std::string& name, CheckedSceneFactory factory) {
    registry()[name] = std::move(factory);
}
// Both lists go together, so a scene that is still alive afterwards has no registered name any
// more. The window stack hook is kept.
void clearSceneRegistry() {
    registry().clear();
    builtScenes().clear();
}
bool isSceneRegistered(const std::string& name) {
    return registry().count(name) > 0;
}
std::vector<std::string> registeredScenes() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry())
        out.push_back(k);
    return out;
}

// Replaces the earlier hook; passing an empty function turns the reset off.
void setWindowStackReset(std::function<void()> reset) {
    windowStackReset() = std::move(reset);
}

void showWindow(const std::string& name, const std::vector<Value>& args) {
    WindowManager::showWindow(name, args);
}

// Looks the name up, turns args into a list, runs the factory and records the result for
// registeredNameOf. An unknown name is printed as well as reported through why, while a factory
// that returns null is reported through why alone. The caller owns the returned scene, since only
// a weak reference is kept here.
ScenePtr buildScene(const std::string& sceneName, const Value& args, std::string* why) {
    auto it = registry().find(sceneName);
    if (it == registry().end()) {
        std::printf("display.enterScene() - unknown scene %s\n", sceneName.c_str());
        if (why) *why = "no scene named \"" + sceneName + "\"";
        return nullptr;
    }
    // Stays empty unless args is an array, so a single number or text passed as args does not
    // reach the factory.
    std::vector<Value> list;
    if (args.is_array())
        for (auto& a : args)
            list.push_back(a);
    std::string reason;
    // The copy keeps the callable alive while it runs: registering the same name again or clearing
    // the registry from inside the factory would otherwise replace or destroy the function being
    // executed.
    CheckedSceneFactory make = it->second; // a factory may register scenes itself
    ScenePtr scene = make ? make(list, reason) : nullptr;
    if (!scene) {
        // A reason given by the factory takes precedence over the general text.
        if (why) *why = reason.empty() ? "the scene \"" + sceneName + "\" could not be made" : reason;
        return nullptr;
    }
    auto& built = builtScenes();
    // Pruning on every build keeps the list from growing with each scene change.
    std::erase_if(built, [](const auto& e) { return e.first.expired(); });
    built.emplace_back(scene, sceneName);
    return scene;
}

std::string registeredNameOf(const Scene* scene) {
    // Needed before the loop: an expired entry locks to null, so a null argument would match it
    // and return the name of a destroyed scene.
    if (!scene) return "";
    for (auto& [weak, name] : builtScenes())
        if (auto s = weak.lock(); s.get() == scene) return name;
    return "";
}

void resetWindowStack() {
    if (windowStackReset()) windowStackReset()();
}

void enterScene(const std::string& sceneName, const Value& args, const std::string& transitionType,
                float time, const TransitionParam& more) {
    // The scene is built before anything is torn down, so an unknown name or refused arguments
    // leave the window stack and the running scene as they were.
    ScenePtr scene = buildScene(sceneName, args);
    if (!scene) return;
    resetWindowStack();
    replaceScene(scene, transitionType, time, more);
}

void replaceScene(const ScenePtr& newScene, const std::string& transitionType, float time,
                  const TransitionParam& more) {
    if (!newScene) return;
    Director* d = Director::getInstance();
    // With no running scene there is nothing to change from, so the transition arguments are
    // ignored.
    if (!d->getRunningScene()) {
        d->runWithScene(newScene);
        return;
    }
    ScenePtr scene = newScene;
    if (!transitionType.empty() && transitionType != "RANDOM")
        scene = wrapSceneWithTransition(newScene, transitionType, time, more);
    d->replaceScene(scene);
}

// Normalises the type to a table key, draws one if it is RANDOM, then picks the duration and
// parameter and asks the engine for the transition. When no transition results, the plain scene is
// returned, so a caller can show the result either way.
ScenePtr wrapSceneWithTransition(const ScenePtr& scene, const std::string& transitionType, float time,
                                 const TransitionParam& more) {
    std::string key = transitionType;
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    // Stripped after upper-casing, so the prefix is accepted in any case: "transitionFade" becomes
    // "TRANSITIONFADE" and then "FADE".
    if (key.rfind(TRANSITION_CLASS_PREFIX, 0) == 0) key = key.substr(TRANSITION_CLASS_PREFIX.size());
    const auto& table = SCENE_TRANSITIONS();
    if (key == "RANDOM") {
        auto it = table.begin();
        // Static, so successive draws continue one sequence instead of repeating the first value.
        // The fixed seed gives the same sequence on each run.
        static std::mt19937 fallback(12345);
        int n = int(table.size());
        std::optional<int> drawn = GameServices::getInstance()->random(n);
        // The draw is expected in 1 to n, hence the minus 1: with 27 entries, 1 gives CROSSFADE
        // and 27 gives ZOOMFLIPY. A value outside that range would move the iterator off the
        // table. The fallback generator is used only when the game services return no number.
        std::advance(it, (drawn ? *drawn : engine::drawFromOneTo(fallback, n)) - 1);
        key = it->first;
    }
    auto it = table.find(key);
    if (it == table.end()) {
        std::printf("display.wrapSceneWithTransition() - invalid transitionType %s\n",
                    transitionType.c_str());
        return scene;
    }
    // Zero, the default, and negative times both mean 0.2 seconds.
    float duration = time > 0 ? time : 0.2f;
    TransitionParam param;
    // The caller's parameter counts only for kinds with a count of 3, and an unset one (monostate)
    // selects the table default. FADE without a parameter fades through black; CROSSFADE given a
    // colour ignores it.
    if (it->second.count == 3)
        param = std::holds_alternative<std::monostate>(more) ? it->second.defaultParam : more;
    auto t = TransitionFactory::create(it->second.kind, duration, scene, param);
    return t ? ScenePtr(t) : scene;
}

Scene* getRunningScene() {
    return Director::getInstance()->getRunningScene();
}
Director* getDirector() {
    return Director::getInstance();
}
SpriteFrameCache& getFrameCache() {
    return Director::getInstance()->getSpriteFrameCache();
}
TextureCache& getTextureCache() {
    return Director::getInstance()->getTextureCache();
}

ScenePtr newScene(const std::string& name) {
    return std::make_shared<SceneExtend>(name);
}
ScenePtr newPhysicsScene(const std::string& name) {
    return std::make_shared<PhysicsSceneExtend>(name);
}
LayerPtr newLayer() {
    return LayerExtend::create();
}

SpritePtr newSprite(const std::string& file) {
    return file.empty() ? Sprite::create() : Sprite::create(file);
}
SpritePtr newSpriteTexture(const TexturePtr& texture) {
    return texture ? Sprite::createWithTexture(texture) : Sprite::create();
}
SpritePtr newSpriteWithSpriteFrameName(const std::string& name) {
    return name.empty() ? Sprite::create() : Sprite::createWithSpriteFrameName(name);
}
LayerPtr newColorLayer(Color4B color) {
    return ColorLayerExtend::create(color);
}

NodePtr newNode() {
    auto n = ExtNode::create();
    return n;
}

widgets::LayoutPtr newLayout() {
    return widgets::Layout::create();
}
std::shared_ptr<CountdownTimer> newTimer() {
    return CountdownTimer::create();
}

widgets::LayoutPtr newMask(Size size, int opacity) {
    // One missing dimension replaces both: a size of 300 by 0 becomes the full UI_VSIZE, not 300
    // by the full height.
    if (size.width <= 0 || size.height <= 0) size = Size(UI_VSIZE.w, UI_VSIZE.h);
    auto l = widgets::Layout::create();
    l->setContentSize(size);
    l->setBackGroundColorEnabled(true);
    l->setBackGroundColor(COLOR_BLACK);
    // Clamped before narrowing, because a cast alone would wrap: 300 would become 44 instead of
    // 255.
    l->setBackGroundColorOpacity(uint8_t(std::clamp(opacity, 0, 255)));
    l->setTouchEnabled(true);
    // Swallowing goes with enabling touch: the mask takes the touch and keeps it from the nodes
    // beneath.
    l->setSwallowTouches(true);
    return l;
}

widgets::LayoutPtr newMaskLayout() {
    auto l = newMask(Size(UI_VSIZE.w, UI_VSIZE.h), 180);
    // The centre anchor and the centre position belong together; changing just one of them shifts
    // the mask off the area it covers.
    l->setAnchorPoint(Vec2(0.5f, 0.5f));
    l->setPosition(UI_VSIZE.w / 2, UI_VSIZE.h / 2);
    l->setLocalZOrder(550);
    return l;
}

widgets::TextPtr newText(int size, Color3B color, const std::string& text) {
    auto t = widgets::Text::create(text, DEFAULT_FONT, float(size));
    t->setTextColor(Color4B(color));
    return t;
}

widgets::TextFieldPtr newInputText(Size size, const std::string& background, Rect capInsets, int fontSize,
                                   Color3B fontColor, int inputMode, int returnType,
                                   const std::string& placeholder, int placeholderSize,
                                   Color3B placeholderColor) {
    auto f = widgets::TextField::create(placeholder, DEFAULT_FONT, float(fontSize));
    f->setContentSize(size);
    f->setTouchSize(size);
    f->setTextColor(Color4B(fontColor));
    f->setPlaceHolderFontSize(float(placeholderSize));
    f->setPlaceHolderColor(Color4B(placeholderColor));
    // Clamped to the range of the InputMode constants before the cast, so 9 becomes 6
    // (SINGLE_LINE) rather than an invalid enumerator. The return type below is limited to 0 to 4
    // in the same way.
    f->setInputMode(widgets::InputMode(std::clamp(inputMode, 0, 6)));
    f->setReturnType(widgets::KeyboardReturnType(std::clamp(returnType, 0, 4)));
    if (!background.empty()) {
        // The nine-slice background sits under the text, sized to the box.
        auto bg = widgets::Scale9Sprite::create(background, widgets::TextureResType::Plist, capInsets);
        bg->setContentSize(size);
        // A bottom-left anchor lines the background up with the field's own local origin, where a
        // child at the default position sits.
        bg->setAnchorPoint(Vec2(0, 0));
        f->addChild(bg, -1);
    }
    return f;
}

widgets::ImageViewPtr newImage(const std::string& path, int type) {
    // An empty path gives an image view with no image, and type is then ignored.
    if (path.empty()) return widgets::ImageView::create();
    return widgets::ImageView::create(path, resType(type));
}

widgets::ButtonPtr newButton(const std::string& normal, const std::string& /*pressed*/,
                             const std::string& disabled, int type) {
    // The normal image fills the pressed slot too, so feedback on a press is left to the pressed
    // action enabled below.
    auto b = widgets::Button::create(normal, normal, disabled, resType(type));
    b->setPressedActionEnabled(true);
    b->setTouchEnabled(true);
    return b;
}

widgets::ButtonPtr newTextButton(const std::string& normal, const std::string& pressed,
                                 const std::string& disabled, int type, const std::string& title,
                                 int fontSize, Color3B color) {
    auto b = newButton(normal, pressed, disabled, type);
    b->setTitleFontName(DEFAULT_FONT);
    b->setTitleText(title);
    b->setTitleFontSize(float(fontSize));
    b->setTitleColor(color);
    return b;
}

widgets::ListViewPtr newListView(int direction, int gravity, float interval, bool bounce) {
    auto l = widgets::ListView::create();
    // Out-of-range numbers are pulled to the nearest valid constant: -1 becomes NONE and 7 becomes
    // BOTH. Gravity is limited to 0 to 5 likewise.
    l->setDirection(widgets::ScrollView::Direction(std::clamp(direction, 0, 3)));
    l->setGravity(widgets::ListView::Gravity(std::clamp(gravity, 0, 5)));
    l->setItemsMargin(interval);
    l->setBounceEnabled(bounce);
    l->setTouchEnabled(true);
    return l;
}

widgets::ScrollViewPtr newScrollView(int direction, bool bounce) {
    auto s = widgets::ScrollView::create();
    s->setDirection(widgets::ScrollView::Direction(std::clamp(direction, 0, 3)));
    s->setBounceEnabled(bounce);
    s->setTouchEnabled(true);
    return s;
}

widgets::PageViewPtr newPageView() {
    auto p = widgets::PageView::create();
    p->setTouchEnabled(true);
    return p;
}

widgets::CheckBoxPtr newCheckBox(const std::string& backGround, const std::string& backGroundSelected,
                                 const std::string& cross, const std::string& backGroundDisabled,
                                 const std::string& frontCrossDisabled, int type) {
    auto c = widgets::CheckBox::create(backGround, backGroundSelected, cross, backGroundDisabled,
                                       frontCrossDisabled, resType(type));
    c->setTouchEnabled(true);
    return c;
}

std::nullptr_t newRichSlider() {
    return nullptr;
}

std::shared_ptr<MUIProgressBar> newProgress(const std::string& bar, const std::string& bg, int direction,
                                            Rect bgCapInsets, Rect barCapInsets, Size size) {
    auto progress = MUIProgressBar::create(bar, bg, direction);
    progress->setBgScale9Rect(bgCapInsets);
    progress->setBarScale9Rect(barCapInsets);
    progress->setSize(size);
    return progress;
}

std::shared_ptr<LabelElement> newRichText(const std::optional<std::string>& text, float size, Color3B color,
                                          std::optional<StyleSet> style) {
    return LabelElement::create(text, size, DEFAULT_FONT, color, std::move(style));
}

std::shared_ptr<LabelArea> newTextArea(const std::optional<std::string>& text, Size size, float fontsize,
                                       Color3B fontcolor, std::optional<StyleSet> style) {
    return LabelArea::create(text, size, fontsize, DEFAULT_FONT, fontcolor, std::move(style));
}

void showPop(AlterInfo& info) {
    MUIAlter::show(info);
}
// Lets a temporary request be passed. Inside the function info is an lvalue, so it binds to the
// same call as above; the defaults written into it are lost with the temporary.
void showPop(AlterInfo&& info) {
    MUIAlter::show(info);
}
void closePop() {
    MUIAlter::hide();
}
void showLoading(const std::optional<std::string>& info, bool normal, bool isdelay) {
    MUILoading::show(info, normal, isdelay);
}
void closeLoading() {
    MUILoading::hide();
}
void showMsg(const std::string& message, float fontsize) {
    ScrollScreenMsg::show(message, fontsize);
}
void showMsg(const NodePtr& message, float fontsize) {
    ScrollScreenMsg::show(message, fontsize);
}

void center(Node* node, Node* parent) {
    if (!node || !parent) return;
    Size n = node->getContentSize(), p = parent->getContentSize();
    Vec2 a = node->getAnchorPoint();
    // The first term is the margin that centres the box, the second moves from the box's corner to
    // its anchor. A node 50 wide in a parent 200 wide has a margin of 75, so x is 100 with anchor
    // 0.5 and 75 with anchor 0. The result is in the parent's coordinates, so node should be a
    // child of parent.
    node->setPosition((p.width - n.width) / 2 + n.width * a.x, (p.height - n.height) / 2 + n.height * a.y);
}

void align(Node* target, const std::string& anchorPoint, std::optional<float> x, std::optional<float> y) {
    if (!target) return;
    auto it = ANCHOR_POINTS().find(anchorPoint);
    // An unknown name leaves the anchor as it was, and the position below is still applied.
    if (it != ANCHOR_POINTS().end()) target->setAnchorPoint(it->second);
    if (x && y) target->setPosition(*x, *y);
}

void amplify(Node* node, float begscale, float endscale) {
    if (!node) return;
    // ScaleTo targets are absolute, so the node ends at endscale whatever its scale was before.
    node->runAction(Sequence::create(ScaleTo::create(0.2f, begscale), ScaleTo::create(0.2f, endscale)));
}

std::string trans(const std::string& text) {
    return GameServices::getInstance()->translate(text, {});
}

std::string loadLanguage(int id, const std::vector<std::string>& args) {
    return GameServices::getInstance()->text(id, args);
}

ActionPtr getAnimateByKey(const std::string& key, bool isForever, bool isOriginalFrame) {
    if (key.empty()) return nullptr;
    auto anim = Director::getInstance()->getAnimationCache().getAnimation(key);
    if (!anim) {
        std::printf("getAnimateByKey is key Does not exist key:%s\n", key.c_str());
        return nullptr;
    }
    anim->setRestoreOriginalFrame(isOriginalFrame);
    auto animate = Animate::create(anim);
    // The endless form has no duration and cannot be placed in a Sequence; newRepeatEffect
    // therefore asks for the single run.
    if (isForever) return RepeatForever::create(animate);
    return animate;
}

SpritePtr newRepeatEffect(const std::string& aniname, int count, std::function<void()> callback) {
    auto sprite = Sprite::create();
    auto anim = getAnimateByKey(aniname, false, false);
    if (anim) {
        // getAnimateByKey returns the general action type, while Repeat and Sequence need a finite
        // one.
        auto finite = std::dynamic_pointer_cast<FiniteTimeAction>(anim);
        FiniteTimeActionPtr play = finite;
        // A single run needs no wrapper. Zero and negative counts are raised to 1, so the
        // animation plays at least once.
        if (count != 1 && finite) play = Repeat::create(finite, std::max(1, count));
        // RemoveSelf comes last, so the sprite leaves its parent only after the final repetition.
        sprite->runAction(Sequence::create(play, RemoveSelf::create()));
    }
    if (callback) callback();
    return sprite;
}

} // namespace display
