// Reading armature files: strict checks, so a broken file is rejected whole with a clear reason.
#include "engine/armature/ArmatureData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace engine {

namespace {

using Json = nlohmann::json;

// Turns the JSON text of an armature file into checked data, and samples key-frame tracks for
// playback. The small readers throw a Fault that names the place of the problem; parseArmatureFile
// catches it, puts the text in error and returns nothing. Within an armature, bones are read
// before movements, because tracks refer to bones by name and take missing pose values from their
// rest poses. Playback relies on what is checked here: sampleTrack needs ascending frames, and
// wrapping needs a duration above 0.
struct Fault {
    std::string what;
};

[[noreturn]] void fail(const std::string& what) {
    throw Fault{what};
}

// The reference returned points into obj, which must outlive its use.
const Json& member(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) fail(where + ": \"" + key + "\" is missing");
    return *it;
}

// An optional key that is absent gives an empty text, so callers cannot tell it from one written
// as empty. A value of another type fails even when the key is optional.
std::string text(const Json& obj, const char* key, const std::string& where, bool required = true) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) fail(where + ": \"" + key + "\" is missing");
        return "";
    }
    if (!it->is_string()) fail(where + ": \"" + key + "\" must be a text");
    return it->get<std::string>();
}

/// A JSON number as a float; a value beyond what a float holds is a fault, not a silent infinity.
float finite(const Json& v, const std::string& what) {
    double d = v.get<double>();
    // Checked before narrowing: 1e39 is finite as a double but above the largest float, about
    // 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        fail(what + " must be a finite number");
    return float(d);
}

// The fallback covers only an absent key; a JSON null counts as a wrong type and fails.
float number(const Json& obj, const char* key, float fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) fail(where + ": \"" + key + "\" must be a number");
    return finite(*it, where + ": \"" + key + "\"");
}

bool flag(const Json& obj, const char* key, bool fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) fail(where + ": \"" + key + "\" must be true or false");
    return it->get<bool>();
}

std::vector<std::string> texts(const Json& obj, const char* key, const std::string& where) {
    std::vector<std::string> out;
    auto it = obj.find(key);
    if (it == obj.end()) return out;
    if (!it->is_array()) fail(where + ": \"" + key + "\" must be a list");
    for (auto& v : *it) {
        if (!v.is_string() || v.get<std::string>().empty())
            fail(where + ": \"" + key + "\" must hold file names");
        out.push_back(v.get<std::string>());
    }
    return out;
}

const Json& object(const Json& v, const std::string& where) {
    if (!v.is_object()) fail(where + " must be an object");
    return v;
}

// Fields left out come from base: the default pose for a bone's rest, and the bone's rest for a
// key frame. A key frame therefore does not inherit from the key before it.
BonePose pose(const Json& obj, const BonePose& base, const std::string& where) {
    BonePose p;
    p.x = number(obj, "x", base.x, where);
    p.y = number(obj, "y", base.y, where);
    p.rotation = number(obj, "rotation", base.rotation, where);
    p.scaleX = number(obj, "scaleX", base.scaleX, where);
    p.scaleY = number(obj, "scaleY", base.scaleY, where);
    p.opacity = number(obj, "opacity", base.opacity, where);
    if (p.opacity < 0 || p.opacity > 255) fail(where + ": \"opacity\" must be 0 to 255");
    return p;
}

// The tween shapes the stretch from its own key to the next, so on the last key of a track it has
// no effect.
Tween tween(const Json& obj, const std::string& where) {
    std::string t = text(obj, "tween", where, false);
    if (t.empty() || t == "linear") return Tween::Linear;
    if (t == "easeIn") return Tween::EaseIn;
    if (t == "easeOut") return Tween::EaseOut;
    if (t == "easeInOut") return Tween::EaseInOut;
    if (t == "step") return Tween::Step;
    fail(where + ": unknown tween \"" + t + "\"");
}

BoneData bone(const Json& j, const ArmatureData& arm, const std::string& where) {
    object(j, where);
    BoneData b;
    b.name = text(j, "name", where);
    if (b.name.empty()) fail(where + ": a bone needs a name");
    std::string at = where + " (bone \"" + b.name + "\")";
    // arm holds just the bones read so far, so this compares the name with the earlier ones.
    if (arm.findBone(b.name) >= 0) fail(at + ": a second bone of that name");
    std::string parent = text(j, "parent", at, false);
    if (!parent.empty()) {
        // A parent must come earlier in the list, which rules out cycles and lets Armature::create
        // find the parent node already built when it reaches the child.
        b.parent = arm.findBone(parent);
        if (b.parent < 0) fail(at + ": parent \"" + parent + "\" is not a bone listed before it");
    }
    auto z = j.find("z");
    if (z != j.end()) {
        // The range is compared as a double before the conversion, so an integer too large for int
        // is refused instead of being cut down.
        if (!z->is_number_integer() || z->get<double>() < std::numeric_limits<int>::min() ||
            z->get<double>() > std::numeric_limits<int>::max())
            fail(at + ": \"z\" must be a whole number");
        b.z = z->get<int>();
    }
    b.rest = pose(j, BonePose(), at);
    auto d = j.find("display");
    if (d != j.end()) {
        object(*d, at + ": \"display\"");
        b.displayFrame = text(*d, "frame", at, false);
        b.displayImage = text(*d, "image", at, false);
        // The two sides are equal when both names are empty or both are given, and either case is
        // refused.
        if (b.displayFrame.empty() == b.displayImage.empty())
            fail(at + ": \"display\" needs exactly one of \"frame\" and \"image\"");
        auto a = d->find("anchor");
        if (a != d->end()) {
            if (!a->is_array() || a->size() != 2 || !(*a)[0].is_number() || !(*a)[1].is_number())
                fail(at + ": \"anchor\" must be [ax, ay]");
            b.anchorX = finite((*a)[0], at + ": \"anchor\"");
            b.anchorY = finite((*a)[1], at + ": \"anchor\"");
        }
    }
    std::string blend = text(j, "blend", at, false);
    if (blend == "additive")
        b.additive = true;
    else if (!blend.empty() && blend != "normal")
        fail(at + ": unknown blend \"" + blend + "\"");
    return b;
}

MovementData movement(const Json& j, const ArmatureData& arm, const std::string& where) {
    object(j, where);
    MovementData m;
    m.name = text(j, "name", where);
    std::string at = where + " (movement \"" + m.name + "\")";
    if (m.name.empty()) fail(where + ": a movement needs a name");
    if (arm.findMovement(m.name) >= 0) fail(at + ": a second movement of that name");
    // number would turn a missing duration into 0 and report it as too small; member reports it as
    // missing.
    if (!member(j, "duration", at).is_number()) fail(at + ": \"duration\" must be a number");
    m.duration = number(j, "duration", 0, at);
    // Looping playback divides by the duration and takes a remainder with it, so 0 cannot be let
    // through.
    if (!(m.duration > 0)) fail(at + ": \"duration\" must be above 0");
    m.loop = flag(j, "loop", false, at);
    auto tracks = j.find("bones");
    if (tracks == j.end()) return m;
    object(*tracks, at + ": \"bones\"");
    for (auto it = tracks->begin(); it != tracks->end(); ++it) {
        int bi = arm.findBone(it.key());
        std::string bt = at + ", bone \"" + it.key() + "\"";
        if (bi < 0) fail(bt + ": no such bone");
        if (!it->is_array() || it->empty()) fail(bt + ": key frames must be a non-empty list");
        std::vector<KeyFrame> track;
        for (auto& k : *it) {
            object(k, bt + ": a key frame");
            if (!member(k, "frame", bt).is_number()) fail(bt + ": \"frame\" must be a number");
            KeyFrame kf;
            kf.frame = number(k, "frame", 0, bt);
            std::string kt = bt + ", frame " + std::to_string(kf.frame);
            if (kf.frame < 0 || kf.frame > m.duration) fail(kt + ": outside the movement's 0 to duration");
            // Equal frames are refused too, because sampleTrack divides by the distance between
            // neighbouring keys.
            if (!track.empty() && !(kf.frame > track.back().frame)) fail(kt + ": key frames must ascend");
            kf.pose = pose(k, arm.bones[bi].rest, kt);
            kf.tween = tween(k, kt);
            track.push_back(kf);
        }
        // Keyed by the bone's index, which is also its place in Armature's bone list, as that is
        // built in the same order.
        m.tracks[bi] = std::move(track);
    }
    return m;
}

} // namespace

// A linear search giving the index of the first match, or -1. During parsing it sees the bones
// added so far, which the duplicate and parent checks depend on.
int ArmatureData::findBone(const std::string& bone) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return int(i);
    return -1;
}

int ArmatureData::findMovement(const std::string& movement) const {
    for (size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == movement) return int(i);
    return -1;
}

// Gives either the whole file or nothing: one fault in any armature discards those already read.
// error is written only on failure.
std::optional<ArmatureFile> parseArmatureFile(const std::string& content, const std::string& fileName,
                                              std::string& error) {
    Json root;
    try {
        root = Json::parse(content);
    } catch (const Json::exception& e) {
        // A syntax error, or a number beyond what a double holds (1e999).
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    try {
        object(root, "the file");
        if (text(root, "format", "the file") != "pippalo-armature")
            fail("\"format\" is not \"pippalo-armature\"");
        const Json& version = member(root, "version", "the file");
        if (!version.is_number_integer() || version.get<int>() != 1)
            fail("unsupported \"version\" (1 is known)");
        float rate = number(root, "frameRate", 60, "the file");
        if (!(rate > 0)) fail("\"frameRate\" must be above 0");
        ArmatureFile file;
        file.atlases = texts(root, "atlases", "the file");
        file.images = texts(root, "images", "the file");
        const Json& list = member(root, "armatures", "the file");
        if (!list.is_array() || list.empty()) fail("\"armatures\" must be a non-empty list");
        std::unordered_set<std::string> names;
        for (size_t ai = 0; ai < list.size(); ++ai) {
            std::string where = "armature " + std::to_string(ai);
            const Json& a = object(list[ai], where);
            auto arm = std::make_shared<ArmatureData>();
            arm->name = text(a, "name", where);
            if (arm->name.empty()) fail(where + ": an armature needs a name");
            where = "armature \"" + arm->name + "\"";
            // insert reports false in second when the name is already in the set.
            if (!names.insert(arm->name).second) fail(where + ": a second armature of that name");
            // The rate is given once for the file and copied into each of its armatures.
            arm->frameRate = rate;
            arm->file = fileName;
            const Json& bones = member(a, "bones", where);
            if (!bones.is_array() || bones.empty()) fail(where + ": \"bones\" must be a non-empty list");
            // Bones are added one at a time, since each is checked against those already in arm.
            for (size_t bi = 0; bi < bones.size(); ++bi)
                arm->bones.push_back(bone(bones[bi], *arm, where + ", bone " + std::to_string(bi)));
            auto moves = a.find("movements");
            if (moves != a.end()) {
                if (!moves->is_array()) fail(where + ": \"movements\" must be a list");
                // The bones are complete by now, so a track may name any of them.
                for (size_t mi = 0; mi < moves->size(); ++mi)
                    arm->movements.push_back(
                        movement((*moves)[mi], *arm, where + ", movement " + std::to_string(mi)));
            }
            file.armatures.push_back(std::move(arm));
        }
        return file;
    } catch (const Fault& f) {
        error = f.what;
    } catch (const Json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

BonePose sampleTrack(const std::vector<KeyFrame>& track, float frame) {
    // An empty track gives the default pose; outside the keys the nearest end pose holds, with no
    // extrapolation.
    if (track.empty()) return BonePose();
    if (frame <= track.front().frame) return track.front().pose;
    if (frame >= track.back().frame) return track.back().pose;
    // Finds the first key after frame. The returns above leave frame strictly between the first
    // and last keys, so next has a key before it and is not the end. With keys at 0, 10 and 20,
    // frame 10 picks 20 as next and 10 as a, giving t 0.
    auto next = std::upper_bound(track.begin(), track.end(), frame,
                                 [](float f, const KeyFrame& k) { return f < k.frame; });
    const KeyFrame& b = *next;
    const KeyFrame& a = *(next - 1);
    float t = (frame - a.frame) / (b.frame - a.frame);
    switch (a.tween) {
    case Tween::Linear:
        break;
    case Tween::EaseIn:
        t = t * t;
        break;
    case Tween::EaseOut:
        // Fast at first, then slowing: halfway through, t becomes 0.75.
        t = 1 - (1 - t) * (1 - t);
        break;
    case Tween::EaseInOut:
        // Two mirrored curves that meet at 0.5: 0.25 becomes 0.125 and 0.75 becomes 0.875.
        t = t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        break;
    case Tween::Step:
        // Holds the earlier key's pose until the next key is reached.
        t = 0;
        break;
    }
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    BonePose p;
    p.x = mix(a.pose.x, b.pose.x);
    p.y = mix(a.pose.y, b.pose.y);
    // Angles are mixed as plain numbers, so 350 to 10 turns back through 180 and not the short
    // way; a file can write 370 to go forward.
    p.rotation = mix(a.pose.rotation, b.pose.rotation);
    p.scaleX = mix(a.pose.scaleX, b.pose.scaleX);
    p.scaleY = mix(a.pose.scaleY, b.pose.scaleY);
    p.opacity = mix(a.pose.opacity, b.pose.opacity);
    return p;
}

} // namespace engine
