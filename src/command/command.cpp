// The catalogue is fixed data; the loaders hand its entries to the engine's caches.
#include "src/command/command.h"

#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/UniformDraw.h"
#include "engine/core/Director.h"
#include "engine/render/ImageHeader.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/PanelReader.h"
#include "native/Clock.h"
#include "native/GameProxy.h"
#include "src/app/data/play.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/LabelArea.h"
#include "src/framework/mComponent/LabelElement.h"
#include "src/framework/mComponent/MUIAlter.h"
#include "src/framework/mComponent/MUIButtonGroup.h"
#include "src/framework/mComponent/MUIListTree.h"
#include "src/framework/mComponent/MUILoading.h"
#include "src/framework/mComponent/MUIProgressBar.h"
#include "src/framework/mComponent/ScrollScreenMsg.h"
#include "src/ui/scene/SceneNames.h"

#include <cmath>
#include <cstdio>

using namespace engine;

namespace {
// Fills a catalogue of panels, images, sounds, animations and components in the constructor; the
// methods after it look names up there and hand the entries to the engine's caches. Order matters
// between the loaders: an animation takes its frames from the sprite-frame cache while it is
// built, so the atlases must be added first. A name missing from the catalogue gives null, an
// empty value or no action. The component factories sit in one static registry shared by all
// instances. The remaining helpers draw random numbers, split text and work on Value tables.
std::map<std::string, command::WidgetFactory>& widgetRegistry() {
    static std::map<std::string, command::WidgetFactory> r;
    return r;
}
} // namespace

command::command() {
    // Read once and kept for the whole catalogue. It switches four panel files only; both sizes of
    // the two backgrounds are listed whatever it says.
    bool tall = isTallScreen();
    uijson = {
        {"Pause_Panel", "res/Pause_Panel.json"},
        {"Result_Panel", "res/Result_Panel.json"},
        {"buyPower_Panel", "res/buyPower_Panel.json"},
        {"Option_Panel", "res/Option_Panel.json"},
        {"treatyPanel", "res/treatyPanel.json"},
        {"Ranking_Panel", "res/Ranking_Panel.json"},
        {"luckPanel", tall ? "res/luckPanel_1136.json" : "res/luckPanel.json"},
        {"Prop_Panel", tall ? "res/Prop_Panel_1136.json" : "res/Prop_Panel.json"},
        {"Begin_Panel", tall ? "res/Begin_Panel_1136.json" : "res/Begin_Panel.json"},
        {"Fight_Panel", tall ? "res/Fight_Panel_1136.json" : "res/Fight_Panel.json"},
    };
    // Each image's pixel count comes from its own file, so the loading order follows the assets as
    // they are; an image that cannot be measured counts as large.
    plists = {
        {"res/images/main.png", "res/images/main.plist", std::nullopt, true},
        {"res/images/actionfire.png", "res/images/actionfire.plist", std::nullopt, true},
        {"res/images/font.png", "res/images/font.plist", std::nullopt, true},
        {"res/images/main_bg.jpg", "", std::nullopt, true},
        {"res/images/main_bg_1136.jpg", "", std::nullopt, true},
        {"res/images/main_fever_bg.jpg", "", std::nullopt, true},
        {"res/images/main_fever_bg_1136.jpg", "", std::nullopt, true},
    };
    // Sizes are multiplied as doubles, so large sides cannot overflow an integer: 640 by 1136
    // gives 727040. An unreadable image leaves `size` empty.
    for (PlistEntry& entry : plists)
        if (auto px = engine::readImageSize(entry.imgurl))
            entry.size = double(px->width) * double(px->height);
    sounds = {
        {"fight", {"res/sound/fight.mp3", 0}}, {"background", {"res/sound/background.mp3", 0}},
        {"click", {"res/sound/click.mp3", 1}}, {"fever", {"res/sound/fever.mp3", 1}},
        {"item", {"res/sound/item.mp3", 1}},   {"result", {"res/sound/result.mp3", 1}},
        {"peng", {"res/sound/peng.mp3", 1}},   {"zhuan", {"res/sound/zhuan.mp3", 1}},
    };
    // With the two-digit numbering of getAnimation this entry asks for action_fire_01.png to
    // action_fire_06.png, shown 0.1 s each, so 0.6 s for one pass when all six are cached.
    Animations = {{"fire_action", 1, 6, "action_fire_", ".png", 0.1f}};
    // This list is the gate for customWidget: a new component needs its name here as well as a
    // registered factory.
    controls = {"MUIAlter",       "MUIProgressBar", "MUILoading",   "ScrollScreenMsg",
                "MUIButtonGroup", "MUIListTree",    "LabelElement", "LabelArea"};
    // The constructor fills `scenes` but leaves `windows`, `tmxs`, `fightplists`,
    // `fightAnimations` and `datas` empty, so lookups in those find nothing until other code adds
    // entries.
    scenes = {{"PhysicsTestScene", ::scenes::PHYSICS_TEST_SCENE}};
    // The alert, loading layer and message factories give an unshown instance with default content;
    // their static show/hide are the usual way in.
    registerWidget("MUIAlter", [] {
        AlterInfo info;
        info.info = std::string();
        return MUIAlter::build(info);
    });
    registerWidget("MUILoading", [] { return std::make_shared<MUILoading>(); });
    registerWidget("MUIProgressBar", [] { return MUIProgressBar::getSimple(); });
    registerWidget("ScrollScreenMsg", [] { return ScrollScreenMsg::build(std::string()); });
    registerWidget("LabelElement", [] { return LabelElement::create(); });
    registerWidget("LabelArea", [] { return LabelArea::create(); });
    registerWidget("MUIButtonGroup", [] { return MUIButtonGroup::create(); });
    registerWidget("MUIListTree", [] { return MUIListTree::create(); });
    // Matches the initial `lastTime` of 0: if the first draw happens at clock second 0, random
    // does not reseed, yet the generator already has the seed that second would give.
    rng_.seed(0);
}

std::shared_ptr<widgets::Widget> command::createNodeByjsonName(const std::string& name) const {
    auto it = uijson.find(name);
    if (it == uijson.end()) return nullptr;
    // A scene or view without its panel cannot be played: the game stops instead of showing nothing.
    auto panel = widgets::PanelReader::load(it->second);
    // Reached only for a name the catalogue knows; an unknown name has already returned null
    // without stopping the game.
    if (!panel)
        Director::getInstance()->fail(
            "the panel " + it->second +
            " cannot be read (see the warning above); the game cannot go on without it");
    return panel;
}

std::optional<std::string> command::getUIJSON(const std::string& name) const {
    auto it = uijson.find(name);
    if (it == uijson.end()) return std::nullopt;
    return it->second;
}

// Gives an empty function when the name is not in `controls` or has no factory, so the caller must
// test the result before calling it.
command::WidgetFactory command::customWidget(const std::string& name) const {
    if (std::find(controls.begin(), controls.end(), name) == controls.end()) return nullptr;
    auto it = widgetRegistry().find(name);
    return it == widgetRegistry().end() ? nullptr : it->second;
}

void command::registerWidget(const std::string& name, WidgetFactory factory) {
    // Assignment through the index replaces an earlier factory of the same name, so a second
    // `command` registers its components again without duplicates.
    widgetRegistry()[name] = std::move(factory);
}

namespace {
// Shared by the three text catalogues below; searching with find keeps an unknown name from being
// inserted as an empty entry.
template <class M> std::optional<std::string> lookUp(const M& m, const std::string& name) {
    auto it = m.find(name);
    if (it == m.end()) return std::nullopt;
    return it->second;
}
} // namespace

std::optional<std::string> command::getScene(const std::string& name) const {
    return lookUp(scenes, name);
}
std::optional<std::string> command::getWindow(const std::string& name) const {
    return lookUp(windows, name);
}
std::optional<std::string> command::getTmx(const std::string& name) const {
    return lookUp(tmxs, name);
}

SpriteFramePtr command::getSpriteFrameByName(const std::string& name) const {
    return Director::getInstance()->getSpriteFrameCache().getSpriteFrameByName(name);
}

void command::loadSpriteFrameCache() const {
    auto& frames = Director::getInstance()->getSpriteFrameCache();
    // Plain images such as the backgrounds have an empty `url` and no frames to add, so they are
    // passed over.
    for (auto& p : plists)
        if (!p.url.empty()) frames.addSpriteFramesWithFile(p.url);
}

void command::loadFightSpriteFrameCache(const std::string& name) const {
    auto it = fightplists.find(name);
    if (it == fightplists.end()) return;
    // The image is loaded first because its texture is handed to the atlas, whose frames are cut
    // from it.
    auto tex = Director::getInstance()->getTextureCache().addImage(it->second.imgurl);
    Director::getInstance()->getSpriteFrameCache().addSpriteFramesWithFile(it->second.url, tex);
}

void command::removeFightSpriteFrameCache(const std::string& name) const {
    auto it = fightplists.find(name);
    if (it == fightplists.end()) return;
    // Undoes the loading in reverse: the frames leave their cache before the texture they refer
    // to. Both keys must be the same texts the loader used.
    Director::getInstance()->getSpriteFrameCache().removeSpriteFramesFromFile(it->second.url);
    Director::getInstance()->getTextureCache().removeTextureForKey(it->second.imgurl);
}

void command::loadFightAnimation(const std::string& name) const {
    auto it = fightAnimations.find(name);
    if (it == fightAnimations.end()) return;
    const auto& a = it->second;
    // Cached under the entry's own `name`, while removeFightAnimation removes by the text it is
    // given. An entry's map key and its `name` must therefore agree for one name to serve both
    // calls.
    Director::getInstance()->getAnimationCache().addAnimation(
        getAnimation(a.begnum, a.endnum, a.photoname, a.Format, a.delay), a.name);
}

void command::removeFightAnimation(const std::string& name) const {
    Director::getInstance()->getAnimationCache().removeAnimation(name);
}

void command::loadSound() const {
    auto& audio = AudioEngine::getInstance();
    for (auto& [name, s] : sounds) {
        // Only 0 means music; any other load type is preloaded as an effect.
        if (s.loadtype == 0)
            audio.preloadMusic(s.url);
        else
            audio.preloadEffect(s.url);
    }
}

std::string command::getSound(const std::string& name) const {
    auto it = sounds.find(name);
    return it == sounds.end() ? "" : it->second.url;
}

// Call it after loadSpriteFrameCache: frames not yet cached are skipped without notice, and the
// shortened animation would then stay in the cache.
void command::loadAnimation() const {
    for (auto& a : Animations)
        Director::getInstance()->getAnimationCache().addAnimation(
            getAnimation(a.begnum, a.endnum, a.photoname, a.Format, a.delay), a.name);
    ArmatureDataManager::getInstance().addArmatureFileInfo(armatureFile);
}

AnimationPtr command::getAnimation(int first, int last, const std::string& prefix, const std::string& suffix,
                                   float delay) {
    std::vector<SpriteFramePtr> frames;
    auto& cache = Director::getInstance()->getSpriteFrameCache();
    for (int i = first; i <= last; ++i) {
        // Pads 0 to 9 only: 7 becomes "07", while 12 and negative numbers keep their plain form.
        // The frame names in the atlas must follow this pattern.
        std::string num = i < 10 && i >= 0 ? "0" + std::to_string(i) : std::to_string(i);
        if (auto f = cache.getSpriteFrameByName(prefix + num + suffix)) frames.push_back(f);
    }
    return Animation::create(std::move(frames), delay);
}

int command::random(int n) {
    double now = double(native::Clock::getInstance().now());
    // Draws within one second continue the same sequence; the first draw of a new second restarts
    // it from that second, so equal seconds give equal sequences. The cast goes through int64_t
    // because a double too large for uint32_t has no defined direct conversion, whereas the
    // integer step simply wraps.
    if (now != lastTime) rng_.seed(uint32_t(int64_t(now)));
    lastTime = now;
    // Zero and negative limits are raised to 1, so the range handed to the draw is never empty.
    if (n < 1) n = 1;
    return engine::drawFromOneTo(rng_, n);
}

std::vector<std::string> command::Split(const std::string& text, const std::string& sep) {
    std::vector<std::string> out;
    // An empty separator would be found at every position without moving `start`, and the loop
    // would never end; the whole text comes back as one piece.
    if (sep.empty()) return {text};
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            // The rest after the last separator is added even when empty: "1,3," gives "1", "3"
            // and "", and an empty text gives one empty piece. The profile's prop reader relies on
            // this order of pieces to pair identifiers with counts.
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + sep.size();
    }
}

ActionPtr command::getAnimateByKey(const std::string& key, bool isForever, bool isOriginalFrame) {
    return display::getAnimateByKey(key, isForever, isOriginalFrame);
}

void command::alertShow(const std::string& file) {
    std::string lang = Player->language();
    auto img = widgets::ImageView::create("res/images/language/" + lang + "/" + file,
                                          widgets::TextureResType::Local);
    img->setPosition(UI_VSIZE.w / 2, UI_VSIZE.h / 2);
    if (auto* scene = Director::getInstance()->getRunningScene()) scene->addChild(img);
    // Grows to one and a half times its size in 0.2 s, settles in 0.5 s, then removes itself, so
    // the caller has nothing to clean up.
    img->runAction(
        Sequence::create(ScaleTo::create(0.2f, 1.5f), ScaleTo::create(0.5f, 1.0f), RemoveSelf::create()));
}

void command::gameProxy(const std::string& code, const std::string& value) {
    native::dispatchGameProxy(code, value);
}

std::optional<Value> command::getDataById(const std::string& name,
                                          const std::optional<std::string>& key) const {
    auto it = datas.find(name);
    if (it == datas.end()) return std::nullopt;
    // The key narrows the result only when the entry is an object that holds it. Otherwise the
    // whole entry is returned, so a caller passing a key must be ready for either form.
    if (key && it->second.is_object() && it->second.contains(*key)) return it->second[*key];
    return it->second;
}

bool command::probability(std::optional<double> percent) {
    if (!percent) return false;
    // The draw runs from 1 to 100, so 30 succeeds on 1 to 30, 0 never succeeds and 100 always
    // does. A fraction adds nothing: 12.5 accepts the same twelve numbers as 12.
    return random(100) <= *percent;
}

void command::connectTable(Value& list, const Value& second) {
    // Whatever a non-array `list` held is dropped here; it starts again as an empty array.
    if (!list.is_array()) list = Value::array();
    for (auto& v : second)
        list.push_back(v);
}

std::optional<Value> command::getTableByTname(const Value& records, const std::string& field,
                                              const Value& value) {
    for (auto& r : records)
        if (r.is_object() && r.contains(field) && r[field] == value) return r;
    return std::nullopt;
}

std::optional<double> command::getAnimationDuration(const std::optional<std::string>& key) {
    if (!key) return std::nullopt;
    auto anim = Director::getInstance()->getAnimationCache().getAnimation(*key);
    if (!anim) {
        std::printf("getAnimationDuration is key Does not exist key:%s\n", key->c_str());
        return std::nullopt;
    }
    // A loop count below 1 is taken as one pass, so the result is never zeroed or turned negative
    // by it.
    return double(anim->getDuration()) * std::max(1, anim->getLoops());
}

bool command::addTableAttribute(Value& target, const Value& source) {
    if (!target.is_object() || !source.is_object()) return false;
    // Keys in both take the source's value: {a:1, b:2} with {b:3} becomes {a:1, b:3}. Nested
    // objects are replaced whole, not merged.
    for (auto& [k, v] : source.items())
        target[k] = v;
    return true;
}

void command::setVariables(const std::string& key, const Value& value) {
    // The table is made by the first write; until then reads give nothing and removals do nothing.
    if (!variables) variables = Value::object();
    (*variables)[key] = value;
}

std::optional<Value> command::getVariable(const std::string& key) const {
    // The key is checked first because indexing a const table cannot insert a missing one.
    if (!variables || !variables->contains(key)) return std::nullopt;
    return (*variables)[key];
}

void command::removeVariable(const std::string& key) {
    if (variables) variables->erase(key);
}

void command::addOnlyElement(Value& list, const Value& value) {
    if (!list.is_array()) list = Value::array();
    for (auto& v : list)
        if (v == value) return;
    list.push_back(value);
}

double command::angle(Vec2 from, Vec2 to) {
    double dy = to.y - from.y, dx = to.x - from.x;
    // Only the slope counts: (0,0) to (1,1) and back both give 45. Equal x values divide by zero,
    // which in floating point gives infinity and so 90 or -90; the two points must differ, as 0/0
    // has no angle.
    return 360.0 * std::atan(dy / dx) / (2 * M_PI);
}
