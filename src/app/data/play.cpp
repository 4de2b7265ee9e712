// The profile reads the store once at creation and writes every change through at once. Stored values
// are outside input: a text that is no number, energy out of range, an unknown language or a refill
// time far ahead of the clock is replaced by a sound value, with one warning each.
#include "src/app/data/play.h"

#include "engine/base/Log.h"
#include "native/Clock.h"
#include "native/PreferenceStore.h"
#include "src/command/command.h"
#include "src/framework/api/EventType.h"
#include "src/framework/api/NoticeCenter.h"
#include "src/framework/display.h"
#include "src/framework/functions.h"
#include "src/gameInit.h"

#include <algorithm>
#include <cmath>

namespace {
std::unique_ptr<play>& instance() {
    static std::unique_ptr<play> p;
    return p;
}
native::PreferenceStore& store() {
    return *native::PreferenceStore::getInstance();
}

/// The save problem the player was last told about on screen.
std::string& shownProblem() {
    static std::string p;
    return p;
}

/// What the player reads when progress cannot be saved.
std::string saveProblemText(const std::string& language) {
    return language == "en" ? "Progress cannot be saved" : "進行状況を保存できません";
}

void write(const char* key, double v) {
    store().setStringForKey(key, numberToText(v));
    // A disk that stops taking writes while the game runs is told at once, once.
    std::string problem = store().saveProblem();
    if (problem == shownProblem()) return;
    shownProblem() = problem;
    // Not while the profile is being made: the title tells of a problem the store had from the start.
    if (!problem.empty() && instance()) display::showMsg(saveProblemText(instance()->language()));
}

/// A stored number; a text that is not a finite number reads as the fallback, with a warning.
double readNumber(const std::string& what, const std::string& text, double fallback) {
    if (text.empty()) return fallback;
    std::optional<double> v = parseNumber(text);
    if (v && std::isfinite(*v)) return *v;
    engine::warn("profile: the stored " + what + " \"" + text.substr(0, 40) + "\" is not a number; " +
                 numberToText(fallback) + " is used");
    return fallback;
}
} // namespace

play* play::getInstance() {
    if (!instance()) instance().reset(new play());
    return instance().get();
}

void play::resetInstance() {
    instance().reset();
}

PlayerAccess::operator bool() const {
    return bool(instance());
}

play::play() {
    // A problem the store had from the start is shown by the title, not by the first write.
    shownProblem() = store().saveProblem();
    heightScore = readNumber("MAX_SCORE", store().getStringForKey("MAX_SCORE"), 0);

    std::string coins = store().getStringForKey("PLAY_COIN");
    if (coins.empty()) {
        coin_ = 10000;
        isNewPlayer_ = true;
        store().setStringForKey("PLAY_COIN", "10000");
    } else {
        coin_ = readNumber("PLAY_COIN", coins, 10000);
    }

    powertime_ = readNumber("POWER_TIME", store().getStringForKey("POWER_TIME"), 0);

    std::string storedPower = store().getStringForKey("PLAY_POWER");
    if (storedPower.empty()) {
        power_ = MAX_POWER;
    } else {
        power_ = readNumber("PLAY_POWER", storedPower, MAX_POWER);
        if (power_ < 0 || power_ > MAX_POWER) {
            double kept = std::clamp(power_, 0.0, double(MAX_POWER));
            engine::warn("profile: the stored PLAY_POWER " + numberToText(power_) + " lies outside 0.." +
                         std::to_string(MAX_POWER) + "; " + numberToText(kept) + " is used");
            power_ = kept;
            if (power_ >= MAX_POWER) {
                powertime_ = 0;
                write("POWER_TIME", powertime_);
            }
            write("PLAY_POWER", power_);
        }
        if (power_ < MAX_POWER && powertime_ > 0) {
            double now = double(native::Clock::getInstance().now());
            settleFuturePowertime(now);
            double elapsed = now - powertime_;
            // A clock set back a little before the refill time gains nothing and moves nothing until
            // it passes that time again.
            if (elapsed >= 0) {
                double gained = std::floor(elapsed / GET_POWER_TIME);
                power_ += gained;
                if (power_ >= MAX_POWER) {
                    power_ = MAX_POWER;
                    powertime_ = 0;
                    write("POWER_TIME", powertime_);
                } else {
                    powertime_ = now - std::fmod(elapsed, double(GET_POWER_TIME));
                    write("POWER_TIME", powertime_);
                }
                write("PLAY_POWER", power_);
            }
        }
    }

    std::string storedProps = store().getStringForKey("PLAY_PROP");
    if (!storedProps.empty()) {
        auto pieces = command::Split(storedProps, ",");
        for (size_t i = 0; i + 1 < pieces.size(); i += 2)
            props_[pieces[i]] =
                PropRecord{pieces[i], readNumber("count of prop " + pieces[i], pieces[i + 1], 0)};
    }

    std::string lang = store().getStringForKey("PLAY_LANGUAGE");
    if (lang.empty()) {
        setlanguage("jp");
    } else if (lang != "jp" && lang != "en") {
        engine::warn("profile: the stored PLAY_LANGUAGE \"" + lang.substr(0, 40) +
                     "\" is no language of the game; "
                     "\"jp\" is used");
        setlanguage("jp");
    } else {
        language_ = lang;
    }
}

bool play::settleFuturePowertime(double now) {
    // A refill time more than one interval ahead can only come from a clock that was set back (or a
    // tampered store): the refill starts again from now instead of stalling for as long.
    if (!(powertime_ > now + GET_POWER_TIME)) return false;
    engine::warn("profile: the energy refill time lies " + numberToText(powertime_ - now) +
                 " s ahead of the clock; the refill is counted from now");
    setPowertime(now);
    return true;
}

void play::showSaveProblem() const {
    if (!store().saveProblem().empty()) display::showMsg(saveProblemText(language_));
}

void play::setPowertime(double time) {
    powertime_ = time;
    write("POWER_TIME", powertime_);
}

void play::addPower(double units, double time) {
    power_ += units;
    if (power_ < MAX_POWER) {
        powertime_ = time;
    } else {
        power_ = MAX_POWER;
        powertime_ = 0;
    }
    // The refill time changes with the energy; keep the store in step with memory.
    write("POWER_TIME", powertime_);
    write("PLAY_POWER", power_);
}

void play::fullPower() {
    power_ = MAX_POWER;
    powertime_ = 0;
    write("PLAY_POWER", power_);
    write("POWER_TIME", powertime_);
}

void play::usePower() {
    if (power_ >= MAX_POWER) setPowertime(double(native::Clock::getInstance().now()));
    power_ -= 1;
    write("PLAY_POWER", power_);
}

std::string play::getHeightScoreByFile() const {
    return store().getStringForKey("MAX_SCORE");
}

void play::setHeightScore(double score) {
    if (!(score > heightScore)) return;
    heightScore = score;
    write("MAX_SCORE", heightScore);
    command::gameProxy("JNI_SAVESCORE", numberToText(heightScore));
}

void play::addcoin(double amount) {
    setcoin(coin_ + amount);
}

void play::setcoin(double amount) {
    coin_ = amount;
    write("PLAY_COIN", coin_);
    // Every coin display follows, also one of a scene the change did not come from.
    NoticeCenter->sendEvent(COMMAND_PLAYER_COIN_UPDATE, coin_);
}

void play::addProp(const std::string& sid, double count) {
    auto it = props_.find(sid);
    if (it != props_.end())
        it->second.count += count;
    else
        props_[sid] = PropRecord{sid, count};
    saveProp();
}

void play::addProp(double sid, double count) {
    addProp(numberToText(sid), count);
}

void play::saveProp() {
    std::string text;
    for (auto& [sid, rec] : props_) {
        if (!text.empty()) text += ",";
        text += rec.sid + "," + numberToText(rec.count);
    }
    store().setStringForKey("PLAY_PROP", text);
}

void play::setlanguage(const std::string& lang) {
    language_ = lang;
    store().setStringForKey("PLAY_LANGUAGE", language_);
}
