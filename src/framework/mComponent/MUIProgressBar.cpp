// The progress bar: parts, sizing by direction and borders, and the per-frame value animations.
#include "src/framework/mComponent/MUIProgressBar.h"

#include "engine/core/Director.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/debug/debug.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
// Values are multiples of 0.1 held in doubles: 16.2 is 16.19999...; the nudge keeps such a value from
// being cut down to 16.1.
constexpr double CUT_NUDGE = 1e-7;
// Running values reach their end through sums of steps; a sum a rounding short of the end has arrived.
constexpr double ARRIVAL_TOLERANCE = 1e-9;

// Cuts down instead of rounding: 16.27 becomes 162.7, then 162, then 16.2. The result is not
// limited to 0..100; the callers clamp it.
double cutToTenth(double percent) {
    return std::floor(percent * 10 + CUT_NUDGE) / 10;
}
bool sameValue(double a, double b) {
    return std::fabs(a - b) < ARRIVAL_TOLERANCE;
}
bool turnedDirection(int direction) {
    return direction == 1 || direction == 3;
}

// Starting and stopping both ask here, since a handle has a meaning only to the scheduler that
// issued it. pScheduler must therefore not change while an animation runs.
Scheduler& animationScheduler() {
    return pScheduler ? *pScheduler : Director::getInstance()->getScheduler();
}
} // namespace

MUIProgressBar::MUIProgressBar() {
    setContentSize(Size(1, 1));
    NodeExtend::setNodeEventEnabled(this, true);
    _layer = widgets::Layout::create();
    _layer->setPosition(Vec2(0, 0));
    addChild(_layer);
}

// The callback holds the bar weakly and would do nothing after this, but without the stop it would
// stay scheduled.
MUIProgressBar::~MUIProgressBar() {
    stopAnimation();
}

MUIProgressBarPtr MUIProgressBar::create(const std::string& barFrame, const std::string& bgFrame,
                                         int direction) {
    auto bar = std::make_shared<MUIProgressBar>();
    bar->build(barFrame, bgFrame, direction);
    return bar;
}

// The bar sprite comes first because setDirection needs it. Direction 0 equals the initial value,
// so setDirection returns early and the sprite keeps its frame's size; another direction runs
// setSize with the default 50 x 50.
void MUIProgressBar::build(const std::string& barFrame, const std::string& bgFrame, int direction) {
    setBarTexture(barFrame);
    setBgTexture(bgFrame);
    setDirection(direction);
}

MUIProgressBarPtr MUIProgressBar::getSimple() {
    auto bar = create("v.png", "", 0);
    bar->setBgScale9Rect(Rect(3, 1, 10, 2));
    bar->setBarScale9Rect(Rect(10, 10, 10, 2));
    bar->setSize(Size(149, 22));
    return bar;
}

void MUIProgressBar::setBarTexture(const std::string& frameName) {
    if (frameName.empty() || !_layer) return;
    if (barSprite) barSprite->removeFromParent(true);
    barSprite = widgets::Scale9Sprite::create(frameName, widgets::TextureResType::Plist);
    barSprite->setAnchorPoint(Vec2(0, 0));
    barSprite->setPosition(Vec2(0, 0));
    // The clip is made once, with the first bar sprite, and reused when the sprite is replaced.
    // Hence a non-null barSprite implies a non-null m_pshade, which setSize, setDirection and
    // setPercent rely on. A new sprite does not take over the old one's cap insets.
    if (!m_pshade) {
        m_pshade = widgets::Layout::create();
        m_pshade->setClippingEnabled(true);
        _layer->addChild(m_pshade, 1);
    }
    m_pshade->addChild(barSprite);
}

void MUIProgressBar::setBgTexture(const std::string& frameName) {
    if (frameName.empty() || !_layer) return;
    if (bgSprite) bgSprite->removeFromParent(true);
    bgSprite = widgets::Scale9Sprite::create(frameName, widgets::TextureResType::Plist);
    bgSprite->setAnchorPoint(Vec2(0, 0));
    bgSprite->setPosition(Vec2(0, 0));
    _layer->addChild(bgSprite, 0);
}

void MUIProgressBar::setBarScale9Rect(const Rect& rect) {
    if (barSprite) barSprite->setCapInsets(rect);
}

void MUIProgressBar::setBgScale9Rect(const Rect& rect) {
    if (bgSprite) bgSprite->setCapInsets(rect);
}

void MUIProgressBar::setSize(std::optional<Size> size) {
    if (!size || !barSprite) return;
    muiwidth = size->width;
    muiheight = size->height;
    barSprite->setContentSize(*size);
    m_pshade->setContentSize(*size);
    if (turnedDirection(mdirection))
        m_pshade->setPosition(Vec2(muiwidth + rightborder, bottomborder + muiheight));
    else
        m_pshade->setPosition(Vec2(leftborder, bottomborder));
    // The borders widen the background and not the bar: a 100 x 20 bar with borders of 2 gets a
    // 104 x 24 background.
    if (bgSprite)
        bgSprite->setContentSize(
            Size(muiwidth + leftborder + rightborder, muiheight + topborder + bottomborder));
}

void MUIProgressBar::setDirection(std::optional<int> value) {
    if (!value || *value == mdirection) return;
    if (!barSprite) {
        ASSERT(NO_BAR_MESSAGE, DEBUG_ERROR, true);
        return;
    }
    // The direction is stored before setSize runs, because setSize picks the clip's position by
    // it. The clip grows away from its own origin, so a half turn reverses the growth, and the bar
    // sprite inside turns with it.
    mdirection = *value;
    m_pshade->setRotation(turnedDirection(mdirection) ? 180.f : 0.f);
    setSize(Size(muiwidth, muiheight));
}

void MUIProgressBar::setInnerContainerPosition(Vec2 point) {
    if (_layer) _layer->setPosition(point);
}

void MUIProgressBar::setBorder(std::optional<float> left, std::optional<float> right,
                               std::optional<float> top, std::optional<float> bottom) {
    leftborder = left.value_or(0);
    rightborder = right.value_or(0);
    topborder = top.value_or(0);
    bottomborder = bottom.value_or(0);
    // Reapplies the current size so that the new margins take effect, which also opens the clip to
    // full until the next setPercent. Without a bar the margins are just stored for a later
    // setSize.
    setSize(Size(muiwidth, muiheight));
}

void MUIProgressBar::setPercent(std::optional<double> percent, bool animation) {
    if (!barSprite) {
        ASSERT(NO_BAR_MESSAGE, DEBUG_ERROR, true);
        return;
    }
    double p = std::clamp(cutToTenth(percent.value_or(0)), 0.0, 100.0);
    // Animation frames pass true; otherwise their first step would stop the animation they belong
    // to.
    if (!animation) stopAnimation();
    float fill = float(p / 100);
    if (mdirection == 0 || mdirection == 1)
        m_pshade->setContentSize(Size(muiwidth * fill, muiheight));
    else
        m_pshade->setContentSize(Size(muiwidth, muiheight * fill));
    curpercent = p;
}

void MUIProgressBar::percentTo(std::optional<double> percent) {
    double target = cutToTenth(percent.value_or(0));
    if (!barSprite) {
        ASSERT(NO_BAR_MESSAGE, DEBUG_ERROR);
        return;
    }
    stopAnimation();
    if (target <= 0)
        setPercent(0, true);
    else if (target > 100)
        target = 100;
    // Already at the target: the change listener hears STATE_DONE, but no animation runs and the
    // completion listener is not called.
    if (sameValue(target, curpercent)) {
        notify(target, STATE_DONE);
        return;
    }
    // The running value is kept uncut, so small steps add up: at speed 0.05 the first frame shows
    // 0 and the second 0.1.
    double v = 0;
    startAnimation([this, v, target]() mutable {
        v += stepSize();
        // With speed 0.1 and target 1, ten steps sum to 0.9999999999999999, which the tolerance
        // accepts as arrived. An overshoot is replaced by the target: at speed 2 a target of 5
        // shows 2, 4, 5.
        if (v >= target - ARRIVAL_TOLERANCE) {
            // Stopping comes before the listeners are called, so they see isAnimating as false,
            // and an animation they start is not cancelled here.
            stopAnimation();
            v = target;
            setPercent(v, true);
            notify(v, STATE_DONE);
            finished();
            return;
        }
        setPercent(v, true);
        notify(v, STATE_STEP);
    });
}

void MUIProgressBar::percentFrom(std::optional<double> percent, bool isdes, bool actionFull) {
    double target = cutToTenth(percent.value_or(0));
    if (!barSprite) {
        ASSERT(NO_BAR_MESSAGE, DEBUG_ERROR, true);
        return;
    }
    stopAnimation();
    double v = curpercent;
    target = std::clamp(target, 0.0, 100.0);
    if (sameValue(target, curpercent)) {
        // After a wrap curpercent has been set to 0 or 100 without resizing the clip. Rising from
        // 50 to 0 arrives here with a full clip and curpercent 0, and this call empties it.
        setPercent(target, true);
        notify(target, STATE_DONE);
        return;
    }
    // A target behind the direction of travel needs two passes. Rising from 90 to 10 at speed 2
    // shows 92 up to 100, reports STATE_WRAPPED, then shows 2 up to 10.
    bool wrap = actionFull || (isdes ? target > curpercent : target < curpercent);
    double end = wrap ? (isdes ? 0 : 100) : target;
    double step = isdes ? -1 : 1;
    startAnimation([this, v, end, target, wrap, isdes, step]() mutable {
        v += step * stepSize();
        bool arrived = isdes ? v <= end + ARRIVAL_TOLERANCE : v >= end - ARRIVAL_TOLERANCE;
        if (!arrived) {
            setPercent(v, true);
            notify(v, STATE_STEP);
            return;
        }
        stopAnimation();
        v = end;
        setPercent(v, true);
        if (wrap) {
            // The pass goes on from the other end of the bar.
            curpercent = isdes ? 100 : 0;
            notify(v, STATE_WRAPPED);
            // actionFull is passed as false so that the second pass ends at the target instead of
            // wrapping again.
            percentFrom(target, isdes, false);
        } else {
            notify(v, STATE_DONE);
            finished();
        }
    });
}

void MUIProgressBar::startAnimation(std::function<void()> frame) {
    std::weak_ptr<Node> self = weak_from_this();
    // The scheduler may copy its callbacks; the running value must live in one place.
    auto shared = std::make_shared<std::function<void()>>(std::move(frame));
    // Callers stop the running animation first, since this overwrites its handle. The locked
    // pointer in the callback keeps the bar alive for the whole frame, even if a listener drops
    // the last other reference.
    schedulerID = int64_t(animationScheduler().schedule(
        [self, shared](float) {
            if (auto keep = self.lock()) (*shared)();
        },
        0));
}

void MUIProgressBar::stopAnimation() {
    if (schedulerID == -1) return;
    animationScheduler().unschedule(Scheduler::Handle(schedulerID));
    schedulerID = -1;
}

void MUIProgressBar::onExit() {
    // The bar is done with once it leaves the scene: nothing may call back into it any more.
    stopAnimation();
    mlistener = nullptr;
    m_overListener = nullptr;
    barSprite = nullptr;
    m_pshade = nullptr;
    bgSprite = nullptr;
    // With _layer null, setBarTexture and setBgTexture return early, so the bar cannot be given
    // new parts afterwards.
    _layer = nullptr;
}
