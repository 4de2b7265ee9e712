// The game's service record: the resource catalogue and its loaders, random numbers, text splitting,
// cached animations, picture messages and the native command bridge.
#pragma once

#include "engine/core/Action.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "src/framework/Value.h"

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine::widgets {
class Widget;
}

/// An image (and its atlas) loaded at start.
struct PlistEntry {
    std::string imgurl;
    std::string url;            ///< atlas added once the image is loaded; empty for plain images
    std::optional<double> size; ///< pixel count ordering the loads; absent counts as large
    bool retain = true;
};

/// A sound of the catalogue: music (0) or effect (1), which decides how it is preloaded.
struct SoundEntry {
    std::string url;
    int loadtype = 1;
};

/// A frame animation built from numbered frames of the sprite-frame cache.
struct AnimationEntry {
    std::string name;
    int begnum = 1, endnum = 1;
    std::string photoname;
    std::string Format;
    float delay = 0.1f;
};

/// An atlas loaded by a fight.
struct FightPlistEntry {
    std::string url;
    std::string imgurl;
};

/// The service record; one instance, reached as `Command`.
class command {
  public:
    using WidgetFactory = std::function<engine::NodePtr()>;

    /// Builds the catalogue; the tall-screen panels are chosen now, from the design height.
    command();

    // --- the catalogue ---
    std::map<std::string, std::string> uijson;
    std::vector<PlistEntry> plists;
    std::map<std::string, SoundEntry> sounds;
    std::vector<AnimationEntry> Animations;
    std::string armatureFile = "res/images/xuanzhuan.ExportJson";
    std::vector<std::string> controls;
    std::map<std::string, std::string> scenes;
    std::map<std::string, std::string> windows;
    std::map<std::string, FightPlistEntry> fightplists;
    std::map<std::string, AnimationEntry> fightAnimations;
    std::map<std::string, std::string> tmxs;

    // --- catalogue operations ---
    /// The panel's widget tree with the panel extension, not yet added anywhere; null for an unknown name.
    std::shared_ptr<engine::widgets::Widget> createNodeByjsonName(const std::string& name) const;
    /// The panel's file, or nothing.
    std::optional<std::string> getUIJSON(const std::string& name) const;
    /// The factory of a framework component named in `controls` (components register their own).
    WidgetFactory customWidget(const std::string& name) const;
    /// Components register their factory under their name.
    static void registerWidget(const std::string& name, WidgetFactory factory);
    std::optional<std::string> getScene(const std::string& name) const;
    std::optional<std::string> getWindow(const std::string& name) const;
    std::optional<std::string> getTmx(const std::string& name) const;
    engine::SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
    /// Adds the atlas of every start image that has one.
    void loadSpriteFrameCache() const;
    void loadFightSpriteFrameCache(const std::string& name) const;
    void removeFightSpriteFrameCache(const std::string& name) const;
    void loadFightAnimation(const std::string& name) const;
    void removeFightAnimation(const std::string& name) const;
    /// Preloads every sound: music for load type 0, effects for 1.
    void loadSound() const;
    /// The sound's file; the empty text for an unknown or empty name.
    std::string getSound(const std::string& name) const;
    /// Builds and caches every frame animation, then registers the armature file.
    void loadAnimation() const;
    /// Frames prefix + number (two digits below 10) + suffix from first to last; missing frames skipped.
    static engine::AnimationPtr getAnimation(int first, int last, const std::string& prefix,
                                             const std::string& suffix, float delay);

    // --- helpers ---
    /// A whole number from 1 to n; the generator is reseeded from the clock at most once a second.
    int random(int n);
    /// The pieces between separators; none is dropped.
    static std::vector<std::string> Split(const std::string& text, const std::string& separator);
    /// An action playing the cached animation `key` once (or forever); null when it is not cached.
    static engine::ActionPtr getAnimateByKey(const std::string& key, bool isForever, bool isOriginalFrame);
    /// Shows a localised picture message at the screen's centre for 0.7 s.
    static void alertShow(const std::string& file);
    /// Sends a native command to the platform's native side.
    static void gameProxy(const std::string& code, const std::string& value);

    std::optional<Value> getDataById(const std::string& name,
                                     const std::optional<std::string>& key = {}) const;
    static double max(double a, double b) { return a > b ? a : b; }
    static double min(double a, double b) { return a < b ? a : b; }
    /// Whether a draw of random(100) is at most percent; false without a percent.
    bool probability(std::optional<double> percent);
    static bool checkPoint(engine::Vec2 p, engine::Vec2 q) { return p.x == q.x && p.y == q.y; }
    static void connectTable(Value& list, const Value& second);
    static std::optional<Value> getTableByTname(const Value& records, const std::string& field,
                                                const Value& value);
    /// Total seconds of a cached animation; nothing (and a console line) for an unknown key.
    static std::optional<double> getAnimationDuration(const std::optional<std::string>& key);
    static bool addTableAttribute(Value& target, const Value& source);
    void setVariables(const std::string& key, const Value& value);
    std::optional<Value> getVariable(const std::string& key) const;
    void removeVariable(const std::string& key);
    static void addOnlyElement(Value& list, const Value& value);
    /// The slope's angle in degrees, between -90 and 90 whatever the direction.
    static double angle(engine::Vec2 from, engine::Vec2 to);

    /// Calendar second of the last draw (0 before the first).
    double lastTime = 0;
    std::optional<Value> variables;
    std::map<std::string, Value> datas;

  private:
    std::mt19937 rng_;
};

/// The global service record, set by the game initialisation.
inline command* Command = nullptr;
