// The display service: scene switching by registered name with optional transitions, factories of
// nodes and widgets with the system's defaults, layout helpers, the display palette and enumerations.
#pragma once

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/transitions/TransitionFactory.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/PageView.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextField.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/Value.h"
#include "src/framework/mComponent/StyleRecord.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CountdownTimer;
class MUIProgressBar;
class LabelElement;
class LabelArea;
struct AlterInfo;

namespace display {

/// Texture source types of every factory that loads an image.
inline constexpr int LOCAL_PATH = 0; ///< the name is an image file path
inline constexpr int PLIST_PATH = 1; ///< the name is a sprite-frame name of a loaded atlas

// The display palette (its brown differs from the global one).
inline constexpr engine::Color3B COLOR_WHITE{255, 255, 255};
inline constexpr engine::Color3B COLOR_BLACK{0, 0, 0};
inline constexpr engine::Color3B COLOR_RED{0xfa, 0x49, 0x3c};
inline constexpr engine::Color3B COLOR_GREEN{0x60, 0xe3, 0x34};
inline constexpr engine::Color3B COLOR_BLUE{0x40, 0xb2, 0xe8};
inline constexpr engine::Color3B COLOR_YELLOW{0xf0, 0xd6, 0x46};
inline constexpr engine::Color3B COLOR_GERY{0x6b, 0x6a, 0x6a};
inline constexpr engine::Color3B COLOR_BROWN{0x52, 0x18, 0x02};

/// Widget touch phases.
namespace TouchEventType {
inline constexpr int began = 0, moved = 1, ended = 2, canceled = 3;
}
/// Multi-touch phases of layers, as texts.
namespace LayerTouchesEvent {
inline const std::string began = "began", moved = "moved", ended = "ended", canceled = "cancelled";
}
/// List alignment.
namespace Gravity {
inline constexpr int LEFT = 0, RIGHT = 1, CENTER_HORIZONTAL = 2, TOP = 3, BOTTOM = 4, CENTER_VERTICAL = 5;
}
/// Scrolling direction.
namespace Direction {
inline constexpr int NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3;
}
/// Return key label of the on-screen keyboard.
namespace KeyboardReturnType {
inline constexpr int DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4;
}
/// On-screen keyboard input kind.
namespace InputMode {
inline constexpr int ANY = 0, EMAIL_ADDRESS = 1, NUMERIC = 2, PHONE_NUMBER = 3, URL = 4, DECIMAL = 5,
                     SINGLE_LINE = 6;
}
/// Named anchor points.
const std::map<std::string, engine::Vec2>& ANCHOR_POINTS();

/// One entry of the transition table: the kind, its parameter count, the default third parameter.
struct TransitionEntry {
    engine::TransitionKind kind;
    int count;
    engine::TransitionParam defaultParam;
};
/// The 27 transitions by upper-case key.
const std::map<std::string, TransitionEntry>& SCENE_TRANSITIONS();

/// Builds a scene from the text arguments of enterScene.
using SceneFactory = std::function<engine::ScenePtr(const std::vector<Value>& args)>;
/// The same, refusing arguments that do not fit: null, with the reason in why.
using CheckedSceneFactory = std::function<engine::ScenePtr(const std::vector<Value>& args, std::string& why)>;
/// Registers a scene class under its one name (its path in the source tree, or its class name for
/// scenes outside the screen flow), replacing an earlier registration of that name.
void registerScene(const std::string& name, SceneFactory factory);
void registerCheckedScene(const std::string& name, CheckedSceneFactory factory);
bool isSceneRegistered(const std::string& name);
std::vector<std::string> registeredScenes();
/// Forgets every registered scene (a fresh start of the system registers its scenes again).
void clearSceneRegistry();

/// Builds the scene by name without showing it; null for an unknown name (reported) or refused
/// arguments, with the reason in why when given.
engine::ScenePtr buildScene(const std::string& sceneName, const Value& args = Value(),
                            std::string* why = nullptr);
/// The registered name a live scene was built under, however it was entered; empty for a scene
/// built otherwise.
std::string registeredNameOf(const engine::Scene* scene);
/// Empties the window stack (once the stack exists).
void resetWindowStack();
/// Builds the scene by name (arguments in order; a non-list gives none), empties the window stack and
/// shows it. An unknown name is reported and changes nothing.
void enterScene(const std::string& sceneName, const Value& args = Value(),
                const std::string& transitionType = "", float time = 0,
                const engine::TransitionParam& more = {});
/// Shows a built scene: the first scene starts directly; "RANDOM" here means no transition.
void replaceScene(const engine::ScenePtr& newScene, const std::string& transitionType = "", float time = 0,
                  const engine::TransitionParam& more = {});
/// The scene wrapped in a transition, or the scene itself for an unknown type (logged).
engine::ScenePtr wrapSceneWithTransition(const engine::ScenePtr& scene, const std::string& transitionType,
                                         float time = 0, const engine::TransitionParam& more = {});
/// Called by enterScene to empty the window stack, once the stack exists.
void setWindowStackReset(std::function<void()> reset);
/// Opens the window registered as name with the arguments, or brings the open one back (the window
/// stack's showWindow).
void showWindow(const std::string& name, const std::vector<Value>& args = {});

engine::Scene* getRunningScene();
engine::Director* getDirector();
engine::SpriteFrameCache& getFrameCache();
engine::TextureCache& getTextureCache();

// --- factories: each returns a new object not yet added to any parent ---
engine::ScenePtr newScene(const std::string& name = "<unknown-scene>");
engine::ScenePtr newPhysicsScene(const std::string& name = "<unknown-scene>");
engine::LayerPtr newLayer();
engine::SpritePtr newSprite(const std::string& file = "");
engine::SpritePtr newSpriteTexture(const engine::TexturePtr& texture = nullptr);
engine::SpritePtr newSpriteWithSpriteFrameName(const std::string& name = "");
engine::LayerPtr newColorLayer(engine::Color4B color);
engine::NodePtr newNode();
engine::widgets::LayoutPtr newLayout();
std::shared_ptr<CountdownTimer> newTimer();
engine::widgets::LayoutPtr newMask(engine::Size size = {}, int opacity = 100);
engine::widgets::LayoutPtr newMaskLayout();
engine::widgets::TextPtr newText(int size = DEFAULT_SIZE, engine::Color3B color = DEFAULT_COLOR,
                                 const std::string& text = "");
engine::widgets::TextFieldPtr
newInputText(engine::Size size, const std::string& background = "",
             engine::Rect capInsets = engine::Rect(1, 1, 1, 1), int fontSize = DEFAULT_SIZE,
             engine::Color3B fontColor = DEFAULT_COLOR, int inputMode = InputMode::SINGLE_LINE,
             int returnType = KeyboardReturnType::DEFAULT, const std::string& placeholder = "",
             int placeholderSize = DEFAULT_SIZE, engine::Color3B placeholderColor = COLOR_GRAY);
engine::widgets::ImageViewPtr newImage(const std::string& path = "", int type = PLIST_PATH);
/// A button showing the normal image also while pressed (the second image is accepted and unused).
engine::widgets::ButtonPtr newButton(const std::string& normal, const std::string& pressed = "",
                                     const std::string& disabled = "", int type = PLIST_PATH);
engine::widgets::ButtonPtr newTextButton(const std::string& normal, const std::string& pressed,
                                         const std::string& disabled, int type, const std::string& title,
                                         int fontSize = DEFAULT_SIZE, engine::Color3B color = DEFAULT_COLOR);
engine::widgets::ListViewPtr newListView(int direction = Direction::VERTICAL,
                                         int gravity = Gravity::CENTER_HORIZONTAL, float interval = 0,
                                         bool bounce = false);
engine::widgets::ScrollViewPtr newScrollView(int direction = Direction::BOTH, bool bounce = false);
engine::widgets::PageViewPtr newPageView();
engine::widgets::CheckBoxPtr newCheckBox(const std::string& backGround, const std::string& backGroundSelected,
                                         const std::string& cross, const std::string& backGroundDisabled,
                                         const std::string& frontCrossDisabled, int type = PLIST_PATH);
/// Builds and returns nothing.
std::nullptr_t newRichSlider();
/// A plain progress bar from sprite frames, its background and bar cap insets set, at the given size.
std::shared_ptr<MUIProgressBar> newProgress(const std::string& bar = "v.png", const std::string& bg = "",
                                            int direction = 0,
                                            engine::Rect bgCapInsets = engine::Rect(3, 1, 10, 2),
                                            engine::Rect barCapInsets = engine::Rect(10, 10, 10, 2),
                                            engine::Size size = engine::Size(149, 22));

// --- rich text, alerts, loading layer and scrolling messages ---
/// A rich-text label of the marked-up text in the default font.
std::shared_ptr<LabelElement> newRichText(const std::optional<std::string>& text = std::nullopt,
                                          float size = 24, engine::Color3B color = DEFAULT_COLOR,
                                          std::optional<StyleSet> style = std::nullopt);
/// A scrolling rich-text area of the given size in the default font.
std::shared_ptr<LabelArea> newTextArea(const std::optional<std::string>& text = std::nullopt,
                                       engine::Size size = engine::Size(200, 200), float fontsize = 24,
                                       engine::Color3B fontcolor = DEFAULT_COLOR,
                                       std::optional<StyleSet> style = std::nullopt);
/// Shows an alert for the request (its defaults are written back into it).
void showPop(AlterInfo& info);
void showPop(AlterInfo&& info);
/// Closes the topmost alert.
void closePop();
/// Shows the loading layer unless one is shown: a text, the payment time-out, the 0.5 s delay.
void showLoading(const std::optional<std::string>& info = std::nullopt, bool normal = false,
                 bool isdelay = false);
/// Removes the loading layer, if any.
void closeLoading();
/// Shows a scrolling message: a marked-up text, or a node with a size.
void showMsg(const std::string& message, float fontsize = 32);
void showMsg(const engine::NodePtr& message, float fontsize = 32);

// --- layout helpers ---
/// Centres the node's box in the parent's box, whatever its anchor.
void center(engine::Node* node, engine::Node* parent);
/// Sets the anchor by its ANCHOR_POINTS name; moves the node only when both coordinates are given.
void align(engine::Node* target, const std::string& anchorPoint, std::optional<float> x = {},
           std::optional<float> y = {});
/// Scales to begscale over 0.2 s, then to endscale over 0.2 s.
void amplify(engine::Node* node, float begscale, float endscale);

// --- texts and effects ---
/// The text table's text for a "##id" text; any other text unchanged.
std::string trans(const std::string& text);
/// The text table's entry by id with its placeholders filled.
std::string loadLanguage(int id, const std::vector<std::string>& args = {});
/// An action playing the engine's cached animation `key` once (or forever); null, and a console
/// line, when it is not cached.
engine::ActionPtr getAnimateByKey(const std::string& key, bool isForever, bool isOriginalFrame);
/// An empty sprite that plays a cached animation `count` times and then removes itself.
engine::SpritePtr newRepeatEffect(const std::string& aniname, int count = 1,
                                  std::function<void()> callback = {});

} // namespace display
