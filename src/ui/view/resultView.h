// The pop-up that ends every game: shows the score, best combo and coins, credits the coins, shares.
#pragma once

#include "src/framework/mComponent/baseShowView.h"

#include <string>

/// Opened by the play scene when the clock runs out; its OK button leads back to prop selection.
class resultView : public baseShowView {
  public:
    /// A view for a finished game with its score (may have a fraction), highest combo and coins.
    resultView(double score, int combo, int coin) : score(score), combo(combo), coin(coin) {}

    /// Plays the result music, loads "Result_Panel", shows the numbers and credits the coins.
    void init() override;
    /// Empty on purpose: the base's version writes a console line that no game view writes.
    void onExit() override;
    /// The class name, as the framework's class mechanism reports it.
    const char* className() const override { return "resultView"; }

    /// The share text for a language: "en" gives the English text, anything else the Japanese one.
    static std::string shareText(double score, const std::string& language);

    /// The final score of the game.
    double score = 0;
    /// The highest combo reached in the game.
    int combo = 0;
    /// The coins earned in the game.
    int coin = 0;

  private:
    /// Set once the coins are credited, so showing the view again cannot pay them twice.
    bool credited_ = false;
};
