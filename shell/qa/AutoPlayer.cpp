// The demo player's eyes are the scene tree (node names, frames, positions, visibility) and its hand
// is finger 0 of the event dispatcher, exactly what a person at the window has.
#include "shell/qa/AutoPlayer.h"

#include "engine/core/Director.h"
#include "shell/ResultReader.h"
#include "shell/SceneInspector.h"
#include "src/framework/display.h"
#include "src/ui/scene/SceneNames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace shell {

using engine::Node;
using engine::TouchPhase;
using engine::Vec2;

namespace {

constexpr int kBotFinger = 0;
/// Pause between two menu actions, as a person would take.
constexpr double kMenuPause = 0.6;
/// How long the result view stays up before OK, so a watcher can read it.
constexpr double kResultLook = 2.5;
/// The frames of a full and an empty unit of the energy display.
constexpr const char* kEnergyFull = "main_prop_img_06.png";
constexpr const char* kEnergyEmpty = "main_prop_img_07.png";
/// Starts tried while the energy display cannot be read, before giving up.
constexpr int kBlindStarts = 3;
/// A refill of the energy costs this many coins.
constexpr double kRefillPrice = 1000;

// What the player knows of the field: the balls leave it at its edges, 40 units above the bottom and
// 180 below the top of the screen; ball and finger sizes; how fast a flick moves per unit swiped.
constexpr float kBottomEdge = 40, kTopMargin = 180;
constexpr float kBallRadius = 28;
constexpr float kFingerReach = 50 + kBallRadius;
constexpr float kFlickX = 2, kFlickY = 7, kFlickMaxUp = 1000;
constexpr float kDamping = 0.2f;
/// A whirlpool swallows what touches it; a black hole reaches much further.
constexpr float kPoolRadius = 45 * 1.25f, kBlackHoleRadius = 128 / 2 * 1.7f;
/// The flick aims to reach the whirlpool in about this time.
constexpr float kFlightTime = 0.45f;
constexpr float kMinFlickSpeed = 450;
/// Below this speed a ball counts as resting (held by the finger, or stopped).
constexpr float kRestSpeed = 20;
/// A timed prop effect lasts about this long (clock seconds, plus a margin).
constexpr double kPropEffect = 11;

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

/// A visible node of that name anywhere below root, drawn last.
Node* visibleNamed(Node* root, const std::string& name) {
    return root ? findTopmostVisible(root, name) : nullptr;
}

/// The text a label shows as a number (0 when it shows none).
double numberIn(Node* n) {
    return n ? std::strtod(n->getInspectText().c_str(), nullptr) : 0;
}

} // namespace

AutoPlayer::AutoPlayer(std::ostream& out, Config config) : out_(out), config_(config) {}

void AutoPlayer::stop(const std::string& why) {
    if (stopped_) return;
    stopped_ = true;
    if (hand_ != Hand::Free) touch(int(TouchPhase::Ended), finger_);
    hand_ = Hand::Free;
    out_ << "autoplay: " << why << '\n';
    out_.flush();
}

void AutoPlayer::touch(int phase, Vec2 at) {
    engine::Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase(phase), kBotFinger, at);
}

bool AutoPlayer::tap(Node* root, const std::string& name) {
    Node* n = visibleNamed(root, name);
    if (!n) return false;
    tapAt(centreOf(*n));
    return true;
}

void AutoPlayer::tapAt(Vec2 at) {
    touch(int(TouchPhase::Began), at);
    touch(int(TouchPhase::Ended), at);
    wait_ = kMenuPause;
}

void AutoPlayer::step(double dt) {
    if (stopped_) return;
    dt_ = dt > 0 ? dt : dt_;
    time_ += dt;
    auto* d = engine::Director::getInstance();
    engine::Scene* running = d->getRunningScene();
    if (!running) return;
    Node* scene = running;
    if (lastScene_.lock().get() != scene) {
        // A new scene: what was seen on the old one is gone with it. (A weak reference, as a new
        // scene may take the address of the old one.)
        lastScene_ = running->shared_from_this();
        gameSince_ = time_;
        balls_.clear();
        hand_ = Hand::Free;
        resultSeen_ = false;
        propUsed_[0] = propUsed_[1] = false;
        firstPropAt_ = -1;
        picked_.clear();
        blindStarts_ = 0;
        wait_ = kMenuPause;
    }
    std::string name = display::registeredNameOf(running);
    if (name == scenes::MAIN_SCENE)
        onPlay(scene);
    else
        onMenus(scene, name);
}

void AutoPlayer::onMenus(Node* scene, const std::string& sceneName) {
    wait_ -= dt_;
    if (wait_ > 0) return;
    // Pop-ups first: they sit above the scene and take its touches.
    if (Node* terms = visibleNamed(scene, "treatyPanel")) {
        tap(terms, "btn_ok");
        return;
    }
    if (sceneName == scenes::BEGIN_SCENE) {
        tap(scene, "btn_play");
    } else if (sceneName == scenes::PROP_SCENE) {
        onPropScene(scene);
    } else if (sceneName == scenes::LUCK_SCENE) {
        tap(scene, "btn_back");
    }
}

void AutoPlayer::onPropScene(Node* scene) {
    if (config_.games > 0 && int(results_.size()) >= config_.games) {
        stop("played " + std::to_string(results_.size()) + (results_.size() == 1 ? " game" : " games"));
        return;
    }
    Node* panel = visibleNamed(scene, "Prop_Panel");
    if (!panel) return;
    const double coins = numberIn(visibleNamed(panel, "label_coin"));
    if (Node* buy = visibleNamed(scene, "buyPower_Panel")) {
        if (coins >= kRefillPrice) {
            out_ << "autoplay: no energy left: buying a refill for " << kRefillPrice << " of " << coins
                 << " coins\n";
            tap(buy, "btn_ok");
        } else {
            tap(buy, "btn_close");
            stop("no energy left and only " + std::to_string(int64_t(coins)) +
                 " coins, too few for a refill (1000); one unit comes back every 5 minutes");
        }
        return;
    }
    // The energy display: one image per unit, full or empty. Only a display that was read and shows
    // no unit at all is a reason to spend coins; one that cannot be read (broken art) is not.
    int full = 0, empty = 0;
    for (auto& f : findNodes(panel, "")) {
        if (!f.visible) continue;
        full += f.node->getInspectFrame() == kEnergyFull;
        empty += f.node->getInspectFrame() == kEnergyEmpty;
    }
    if (full + empty == 0) {
        // START works only with energy; when it keeps leaving us here, give up rather than guess.
        if (++blindStarts_ > kBlindStarts) {
            stop("cannot read the energy display and START does not start a game; no refill is bought "
                 "without seeing the energy at 0");
            return;
        }
    } else if (full == 0) {
        // The + button offers the refill, answered above.
        tap(panel, "btn_addPower");
        return;
    }
    // Take along up to two props the player owns: a tile shows its icon and a count above 0.
    if (config_.playField && picked_.size() < 2) {
        for (auto& child : panel->getChildren()) {
            Node* tile = child.get();
            if (!tile->isVisible() || std::find(picked_.begin(), picked_.end(), tile) != picked_.end())
                continue;
            bool icon = false;
            double count = 0;
            for (auto& f : findNodes(tile, "")) {
                if (startsWith(f.node->getInspectFrame(), "res/images/icon/prop_")) icon = true;
                if (f.node->getDescription() == "Text") count = numberIn(f.node);
            }
            if (!icon || count <= 0) continue;
            picked_.push_back(tile);
            tapAt(centreOf(*tile));
            return;
        }
    }
    tap(panel, "btn_play");
}

void AutoPlayer::finish() {
    if (stopped_) return;
    auto* d = engine::Director::getInstance();
    engine::Scene* running = d->getRunningScene();
    if (!running || display::registeredNameOf(running) != scenes::MAIN_SCENE || resultSeen_) return;
    Node* panel = visibleNamed(running, "Fight_Panel");
    Node* score = visibleNamed(panel, "label_score");
    Node* clock = visibleNamed(panel, "label_time");
    out_ << "autoplay: the run ended during game " << results_.size() + 1 << ": score so far "
         << (score ? score->getInspectText() : "?") << ", " << (clock ? clock->getInspectText() : "?")
         << " s left on the clock\n";
    out_.flush();
}

void AutoPlayer::readResult(Node* panel) {
    Result r;
    if (auto shown = readShownResult(panel)) {
        r.score = shown->score;
        r.combo = shown->combo;
        r.coin = shown->coin;
    }
    r.seconds = time_ - gameSince_;
    r.at = time_;
    results_.push_back(r);
    out_ << "autoplay: game " << results_.size() << " over: score " << r.score << ", highest combo "
         << r.combo << ", coins " << r.coin << " (" << std::lround(r.seconds) << " s of play, "
         << std::lround(r.at) << " s since start)\n";
    out_.flush();
}

void AutoPlayer::onPlay(Node* scene) {
    if (Node* result = visibleNamed(scene, "Result_Panel")) {
        if (hand_ != Hand::Free) {
            touch(int(TouchPhase::Ended), finger_);
            hand_ = Hand::Free;
        }
        if (!resultSeen_) {
            resultSeen_ = true;
            resultSince_ = time_;
            readResult(result);
        } else if (time_ - resultSince_ >= kResultLook) {
            tap(result, "btn_ok");
            resultSince_ = time_; // one press per look, should the switch be slow
        }
        return;
    }
    if (Node* pause = visibleNamed(scene, "Pause_Panel")) {
        // Someone paused: go on.
        wait_ -= dt_;
        if (wait_ <= 0) tap(pause, "btn_close");
        return;
    }
    if (!config_.playField) return;
    Node* panel = visibleNamed(scene, "Fight_Panel");
    if (!panel) return;
    seeField(panel);
    if (hand_ == Hand::Free) {
        useProps(panel);
        if (hand_ == Hand::Free) chooseCatch();
    } else {
        holdOrFlick();
    }
}

void AutoPlayer::seeField(Node* panel) {
    auto size = panel->getContentSize();
    fieldMin_ = panel->convertToWorldSpace(Vec2(0, kBottomEdge));
    fieldMax_ = panel->convertToWorldSpace(Vec2(size.width, size.height - kTopMargin));
    std::vector<Ball> now;
    pools_.clear();
    for (auto& child : panel->getChildren()) {
        Node* n = child.get();
        if (!n->isVisible()) continue;
        const std::string frame = n->getInspectFrame();
        if (frame == "main_item_8.png") {
            Pool p;
            p.pos = centreOf(*n);
            p.radius = n->getChildByName("blackEffect") ? kBlackHoleRadius : kPoolRadius;
            pools_.push_back(p);
            continue;
        }
        // A ball that shrinks is being swallowed already.
        if (!startsWith(frame, "main_ball_") || n->getScale() < 0.99f) continue;
        Ball b;
        b.node = child;
        b.pos = centreOf(*n);
        for (const Ball& old : balls_)
            if (old.node.lock() == child) {
                b.vel = (b.pos - old.pos) / float(dt_);
                b.velKnown = true;
                break;
            }
        now.push_back(b);
    }
    balls_ = std::move(now);
}

bool AutoPlayer::goesIn(const Ball& b) const {
    Vec2 p = b.pos, v = b.vel;
    const float step = 1.0f / 30;
    for (int i = 0; i < 90 && v.length() > kRestSpeed; ++i) {
        for (auto& pool : pools_)
            if (p.distance(pool.pos) < pool.radius + kBallRadius - 10) return true;
        p += v * step;
        v = v * (1 - kDamping * step);
        if (p.x < fieldMin_.x || p.x > fieldMax_.x || p.y < fieldMin_.y || p.y > fieldMax_.y) return false;
    }
    return false;
}

double AutoPlayer::timeToLoss(const Ball& b) const {
    if (b.vel.length() <= kRestSpeed) return 1e3;
    Vec2 p = b.pos, v = b.vel;
    const float step = 1.0f / 30;
    for (int i = 0; i < 300; ++i) {
        p += v * step;
        v = v * (1 - kDamping * step);
        if (p.x - kBallRadius < fieldMin_.x || p.x + kBallRadius > fieldMax_.x ||
            p.y - kBallRadius < fieldMin_.y || p.y + kBallRadius > fieldMax_.y)
            return i * step;
    }
    return 1e3;
}

void AutoPlayer::chooseCatch() {
    if (pools_.empty()) return;
    const Ball* best = nullptr;
    double bestTime = 0;
    for (const Ball& b : balls_) {
        if (!b.velKnown || goesIn(b)) continue;
        double t = timeToLoss(b);
        if (!best || t < bestTime) {
            best = &b;
            bestTime = t;
        }
    }
    if (!best) return;
    // Put the finger where the ball will be by the next physics step, inside the field.
    Vec2 at = best->pos + best->vel * float(dt_);
    at.x = std::clamp(at.x, fieldMin_.x + 1, fieldMax_.x - 1);
    at.y = std::clamp(at.y, fieldMin_.y + 1, fieldMax_.y - 1);
    finger_ = at;
    target_ = best->node;
    hand_ = Hand::Holding;
    handFrames_ = 0;
    touch(int(TouchPhase::Began), finger_);
}

void AutoPlayer::holdOrFlick() {
    if (hand_ == Hand::Swiping) {
        // The swipe moves a third of the way each frame; the release flicks.
        ++swipeStep_;
        Vec2 at = finger_ + (swipeEnd_ - finger_) * (float(swipeStep_) / 3);
        if (swipeStep_ < 3) {
            touch(int(TouchPhase::Moved), at);
        } else {
            touch(int(TouchPhase::Ended), swipeEnd_);
            hand_ = Hand::Free;
        }
        return;
    }
    ++handFrames_;
    // The held ball: the target once it rests, else any resting ball within the finger's reach.
    const Ball* held = nullptr;
    auto target = target_.lock();
    for (const Ball& b : balls_) {
        if (!b.velKnown || b.vel.length() > kRestSpeed || b.pos.distance(finger_) > kFingerReach + 4)
            continue;
        if (!held || b.node.lock() == target) held = &b;
    }
    if (!held) {
        // Nothing caught yet: keep the finger there a few frames, then let go without a swipe.
        if (handFrames_ >= 6 || (!target && handFrames_ >= 2)) {
            touch(int(TouchPhase::Ended), finger_);
            hand_ = Hand::Free;
        }
        return;
    }
    const Pool* pool = nullptr;
    for (auto& p : pools_)
        if (!pool || p.pos.distance(held->pos) < pool->pos.distance(held->pos)) pool = &p;
    Vec2 aim = pool->pos - held->pos;
    float dist = aim.length();
    if (dist < 1) {
        touch(int(TouchPhase::Ended), finger_);
        hand_ = Hand::Free;
        return;
    }
    Vec2 vel = aim * (std::max(kMinFlickSpeed, dist / kFlightTime) / dist);
    if (vel.y > kFlickMaxUp) vel = vel * (kFlickMaxUp / vel.y);
    // The swipe that gives this velocity, shortened to end inside the field (a release outside the
    // field would not count as one).
    Vec2 swipe(vel.x / kFlickX, vel.y / kFlickY);
    float scale = 1;
    auto fit = [&](float from, float delta, float lo, float hi) {
        if (from + delta * scale > hi) scale = std::min(scale, (hi - from) / delta);
        if (from + delta * scale < lo) scale = std::min(scale, (lo - from) / delta);
    };
    fit(finger_.x, swipe.x, fieldMin_.x + 2, fieldMax_.x - 2);
    fit(finger_.y, swipe.y, fieldMin_.y + 2, fieldMax_.y - 2);
    swipeEnd_ = finger_ + swipe * std::max(scale, 0.0f);
    swipeStep_ = 0;
    hand_ = Hand::Swiping;
}

void AutoPlayer::useProps(Node* panel) {
    // A prop button serves while it shows its prop's icon: the first is used at once, the second
    // once the first one's effect has run out.
    for (int i = 0; i < 2; ++i) {
        if (propUsed_[i]) continue;
        if (i == 1 && firstPropAt_ >= 0 && time_ - firstPropAt_ < kPropEffect) return;
        Node* button = visibleNamed(panel, i == 0 ? "prop_bg1" : "prop_bg2");
        if (!button) return;
        propUsed_[i] = true;
        bool icon = false;
        for (auto& f : findNodes(button, ""))
            if (f.visible && startsWith(f.node->getInspectFrame(), "res/images/icon/prop_")) icon = true;
        if (!icon) continue;
        tapAt(centreOf(*button));
        if (i == 0) firstPropAt_ = time_;
        return;
    }
}

} // namespace shell
