// The player profile: best score, coins, props, energy with its refill clock, language and first run,
// written through to the preference store on every change.
#pragma once

#include <map>
#include <memory>
#include <string>

/// One kind of prop the player owns.
struct PropRecord {
    std::string sid; ///< the prop identifier, "1" to "12"
    double count = 0;
};

/// The one profile of the game (reached as `Player`).
class play {
  public:
    /// The profile, created (and read from the store) on the first call.
    static play* getInstance();
    /// Forgets the profile so the next getInstance reads the store again (tests).
    static void resetInstance();

    double power() const { return power_; }
    double powertime() const { return powertime_; }
    void setPowertime(double time);
    /// Adds units; below the maximum the refill clock is set to `time`, at it the clock stops.
    void addPower(double units, double time);
    void fullPower();
    /// Spends one unit; spending from full starts the refill clock now.
    void usePower();
    /// Takes a refill time more than one interval after `now` (a clock set back) as `now`; true when
    /// it did.
    bool settleFuturePowertime(double now);
    double getheightScore() const { return heightScore; }
    double getHeightScore() const { return heightScore; }
    /// The stored text of the best score (empty when never written).
    std::string getHeightScoreByFile() const;
    /// Records a better score and reports it to the native ranking; a lower or equal one does nothing.
    void setHeightScore(double score);
    double coin() const { return coin_; }
    /// Change the coins, store them and tell the event centre (COMMAND_PLAYER_COIN_UPDATE with the
    /// new count), so every coin display follows.
    void addcoin(double amount);
    void setcoin(double amount);
    /// The live map of prop records by identifier.
    std::map<std::string, PropRecord>& props() { return props_; }
    void addProp(const std::string& sid, double count);
    void addProp(double sid, double count);
    void saveProp();
    const std::string& language() const { return language_; }
    void setlanguage(const std::string& lang);
    bool isNewPlayer() const { return isNewPlayer_; }
    /// Ends the first run in memory (the stored coins already mark the next run as not new).
    void setisNewPlayer() { isNewPlayer_ = false; }
    /// Tells the player on screen, while the store cannot save, that progress is not being saved.
    void showSaveProblem() const;

  private:
    play();
    double heightScore = 0;
    double coin_ = 0;
    double power_ = 0;
    double powertime_ = 0;
    std::map<std::string, PropRecord> props_;
    std::string language_ = "jp";
    bool isNewPlayer_ = false;
};

/// The one way to the profile: `Player->coin()`. The game initialisation makes the profile; code that
/// runs before it (a tool, a test) gets the same instance, made on first use.
struct PlayerAccess {
    play* operator->() const { return play::getInstance(); }
    play& operator*() const { return *play::getInstance(); }
    /// Whether the profile has been made.
    explicit operator bool() const;
};
/// The global profile.
inline constexpr PlayerAccess Player{};
