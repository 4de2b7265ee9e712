// The profile reads the store once at creation and writes every change through at once.
#include "src/app/data/play.h"

#include "native/Clock.h"
#include "native/PreferenceStore.h"
#include "src/command/command.h"
#include "src/framework/api/EventType.h"
#include "src/framework/api/NoticeCenter.h"
#include "src/framework/functions.h"
#include "src/gameInit.h"

#include <cmath>

namespace {
std::unique_ptr<play>& instance() {
    static std::unique_ptr<play> p;
    return p;
}
native::PreferenceStore& store() {
    return *native::PreferenceStore::getInstance();
}
void write(const char* key, double v) {
    store().setStringForKey(key, numberToText(v));
}
double readNumber(const std::string& s) {
    return tonum(s);
}
} // namespace

play* play::getInstance() {
    if (!instance()) instance().reset(new play());
    return instance().get();
}

void play::resetInstance() {
    instance().reset();
    if (Player) Player = nullptr;
}

play::play() {
    heightScore = readNumber(store().getStringForKey("MAX_SCORE"));

    std::string coins = store().getStringForKey("PLAY_COIN");
    if (coins.empty()) {
        coin_ = 10000;
        isNewPlayer_ = true;
        store().setStringForKey("PLAY_COIN", "10000");
    } else {
        coin_ = readNumber(coins);
    }

    powertime_ = readNumber(store().getStringForKey("POWER_TIME"));

    std::string storedPower = store().getStringForKey("PLAY_POWER");
    if (storedPower.empty()) {
        power_ = MAX_POWER;
    } else {
        power_ = readNumber(storedPower);
        if (power_ < MAX_POWER && powertime_ > 0) {
            double now = double(native::Clock::getInstance().now());
            double elapsed = now - powertime_;
            // A clock set back before the refill time gains nothing and moves nothing until it
            // passes that time again.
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
            props_[pieces[i]] = PropRecord{pieces[i], readNumber(pieces[i + 1])};
    }

    std::string lang = store().getStringForKey("PLAY_LANGUAGE");
    if (lang.empty())
        setlanguage("jp");
    else
        language_ = lang;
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
