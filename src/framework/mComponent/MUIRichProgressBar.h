// The rich progress bar: a plain bar with a glow behind it that widens with the fill and a light strip
// stretched along the filled part.
#pragma once

#include "engine/scene/Sprite.h"
#include "src/framework/mComponent/MUIProgressBar.h"

class MUIRichProgressBar;
using MUIRichProgressBarPtr = std::shared_ptr<MUIRichProgressBar>;

/// A progress bar with an optional glow (under everything) and an optional light strip (over the bar).
class MUIRichProgressBar : public MUIProgressBar {
  public:
    /// A rich bar from sprite frames; an empty glow or light frame leaves that part out.
    static MUIRichProgressBarPtr create(const std::string& barFrame, const std::string& bgFrame,
                                        const std::string& glowFrame = "", const std::string& lightFrame = "",
                                        int direction = 0);
    /// The framework's template rich bar (energy bar with its glow, 224 x 4).
    static MUIRichProgressBarPtr getSimple();
    std::string getDescription() const override { return "MUIRichProgressBar"; }

    /// Replaces the glow (nothing for an empty name).
    void setGrowBackground(const std::string& frameName);
    /// Replaces the light strip (nothing for an empty name); it starts hidden.
    void setLightForeground(const std::string& frameName);
    /// Cap insets of the glow; also fixes its minimum width to 2 x rect.x + 1.
    void setGrowScale9Rect(const engine::Rect& rect);
    /// Size of the glow.
    void setGrowSize(const engine::Size& size);
    /// Fits glow and light to the value, then shows it as the plain bar does.
    void setPercent(std::optional<double> percent, bool animation = false) override;
    /// Lets the glow and the light go with the plain bar's parts.
    void onExit() override;

    /// The glow under everything, or null.
    engine::widgets::Scale9SpritePtr growbackground;
    /// The glow's least width (0 until setGrowScale9Rect).
    float growMinWidth = 0;
    /// The light strip over the bar, or null.
    engine::SpritePtr lightForeground;
    /// The light strip's own width.
    float lightNaturalWidth = 0;
};
