// The rich progress bar's glow and light follow the fill before the plain bar shows it.
#include "src/framework/mComponent/MUIRichProgressBar.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
// Adds a glow and a light strip to the plain bar and fits both to each value shown. The inherited
// animations call the virtual setPercent on every frame, so the override resizes the extras before
// the base class cuts the bar. The glow is a child of the bar node, below the inner layer, while
// the light sits inside that layer and moves with it.
constexpr int GLOW_Z = -1;
constexpr int LIGHT_Z = 10;
constexpr float LIGHT_X = 2;
// The light strip stops this far short of the filled end.
constexpr float LIGHT_INSET = 4;
} // namespace

MUIRichProgressBarPtr MUIRichProgressBar::create(const std::string& barFrame, const std::string& bgFrame,
                                                 const std::string& glowFrame, const std::string& lightFrame,
                                                 int direction) {
    auto bar = std::make_shared<MUIRichProgressBar>();
    bar->build(barFrame, bgFrame, direction);
    bar->setGrowBackground(glowFrame);
    bar->setLightForeground(lightFrame);
    return bar;
}

MUIRichProgressBarPtr MUIRichProgressBar::getSimple() {
    auto bar = create("progress_energy.png", "progress_statu_bg.png", "progress_energy_bg_light.png", "", 0);
    bar->setBgScale9Rect(Rect(3, 1, 10, 2));
    bar->setBarScale9Rect(Rect(3, 1, 10, 2));
    bar->setSize(Size(224, 4));
    bar->setGrowScale9Rect(Rect(19, 17, 7, 2));
    bar->setGrowSize(Size(254, 36));
    bar->setInnerContainerPosition(Vec2(15, 16));
    return bar;
}

void MUIRichProgressBar::setGrowBackground(const std::string& frameName) {
    if (frameName.empty()) return;
    if (growbackground) growbackground->removeFromParent(true);
    growbackground = widgets::Scale9Sprite::create(frameName, widgets::TextureResType::Plist);
    growbackground->setAnchorPoint(Vec2(0, 0));
    growbackground->setPosition(Vec2(0, 0));
    addChild(growbackground, GLOW_Z);
}

void MUIRichProgressBar::setLightForeground(const std::string& frameName) {
    if (frameName.empty() || !_layer) return;
    if (lightForeground) lightForeground->removeFromParent(true);
    lightForeground = Sprite::createWithSpriteFrameName(frameName);
    lightForeground->setAnchorPoint(Vec2(0, 0));
    lightForeground->setPosition(Vec2(LIGHT_X, 0));
    lightForeground->setVisible(false);
    // The unscaled width is the base for the stretch factor in setPercent.
    lightNaturalWidth = lightForeground->getContentSize().width;
    _layer->addChild(lightForeground, LIGHT_Z);
}

void MUIRichProgressBar::setGrowScale9Rect(const Rect& rect) {
    if (!growbackground) return;
    growbackground->setCapInsets(rect);
    // Leaves room for both end caps, taken as equally wide, and one unit between them: x = 19
    // gives 39.
    growMinWidth = 2 * rect.origin.x + 1;
}

void MUIRichProgressBar::setGrowSize(const Size& size) {
    // The height lasts, but the next setPercent replaces the width.
    if (growbackground) growbackground->setContentSize(size);
}

void MUIRichProgressBar::setPercent(std::optional<double> percent, bool animation) {
    double value = std::clamp(percent.value_or(0), 0.0, 100.0);
    float filled = muiwidth * float(value / 100);
    if (growbackground && _layer) {
        // The inner layer's offset serves as the glow's overhang on both sides. With offset 15 and
        // width 224, 50 % gives 112 + 30 = 142 and 100 % gives 254; at 0 the 30 is raised to a
        // minimum of 39.
        float d = std::fabs(_layer->getPositionX());
        float width = std::max(filled + 2 * d, growMinWidth);
        growbackground->setContentSize(Size(width, growbackground->getContentSize().height));
    }
    if (lightForeground) {
        float px = filled - LIGHT_INSET;
        // The strip is stretched but not squeezed: below its own width it is hidden. With 112
        // filled and a natural width of 20, px is 108 and the scale 5.4.
        if (lightNaturalWidth > 0 && px >= lightNaturalWidth) {
            lightForeground->setVisible(true);
            lightForeground->setScaleX(px / lightNaturalWidth);
        } else {
            lightForeground->setVisible(false);
        }
    }
    // The base class cuts the value to a tenth and, unless animation is true, stops a running
    // animation.
    MUIProgressBar::setPercent(value, animation);
}

void MUIRichProgressBar::onExit() {
    // The base part stops the animation before the glow and light are released.
    MUIProgressBar::onExit();
    growbackground = nullptr;
    lightForeground = nullptr;
}
