// The demo board. Buttons act when a touch that began on them ends on them, as the game's do.
#include "shell/qa/DemoScene.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "src/framework/display.h"

#include <array>
#include <cmath>

namespace shell {

using namespace engine;

namespace {

// Builds a small interactive board whose nodes mirror three values: a count, a lamp switch and a
// background index. registerScene gives display a builder that turns its values into text for
// create, which checks the count before constructing anything. build adds the nodes under fixed
// names, and the setters find them again by those names, so a renamed node silently stops
// following its value. Buttons and the Back key change values through the same setters, while
// update moves one block on its own.
constexpr std::array<Color3B, 4> kBackgrounds = {Color3B(255, 241, 214), Color3B(214, 240, 255),
                                                 Color3B(226, 255, 214), Color3B(255, 222, 236)};

/// The dot row whose inspect text is its count.
class Tally : public DrawNode {
  public:
    std::string getDescription() const override { return "Tally"; }
    std::string getInspectText() const override { return std::to_string(count_); }
    void setCount(int n) {
        count_ = n;
        // Drops the dots drawn for the previous count; without this, bright dots would stay when
        // the count falls.
        clear();
        const float step = 44;
        for (int i = 0; i < DemoScene::TALLY_MAX; ++i) {
            // Half a step of margin centres each dot in its 44-unit cell: dot 2 sits at x = 22 +
            // 88 = 110.
            Vec2 c(22 + step * float(i), 22);
            drawDot(c, 17, Color4B(120, 90, 60, 60));
            if (i < n) drawDot(c, 14, Color4B(255, 120, 70, 255));
        }
        setContentSize(Size(step * DemoScene::TALLY_MAX, 44));
    }

  private:
    int count_ = 0;
};

/// A coloured, pressable block with a shadow and an icon.
std::shared_ptr<LayerColor> makeButton(const std::string& name, Color3B color, Vec2 centre,
                                       const std::function<void(DrawNode&)>& icon,
                                       std::function<void()> onTap) {
    auto b = LayerColor::create(Color4B(color, 255), 260, 96);
    b->setName(name);
    // With the anchor honoured and set to the middle, centre really is the button's centre, and
    // the pressed scale shrinks evenly around it.
    b->setIgnoreAnchorPointForPosition(false);
    b->setAnchorPoint(Vec2(0.5f, 0.5f));
    b->setPosition(centre);
    auto deco = DrawNode::create();
    deco->drawSolidRect(Vec2(0, 0), Vec2(260, 10), Color4B(0, 0, 0, 50));
    deco->drawSolidRect(Vec2(0, 86), Vec2(260, 96), Color4B(255, 255, 255, 70));
    icon(*deco);
    b->addChild(deco);

    // The callbacks below hold the button weakly, so a listener cannot keep it alive; once it is
    // gone, inside answers false and look does nothing.
    std::weak_ptr<LayerColor> weak = b;
    auto inside = [weak](Touch& t) {
        auto self = weak.lock();
        if (!self) return false;
        // A hidden ancestor hides the button too, so the whole parent chain must be visible before
        // a touch counts.
        for (Node* n = self.get(); n; n = n->getParent())
            if (!n->isVisible()) return false;
        Vec2 p = self->convertToNodeSpace(t.getLocation());
        Size s = self->getContentSize();
        return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
    };
    // The arithmetic runs in int, so 255 * 4 / 5 gives 204 without overflowing a byte.
    auto look = [weak, color](bool pressed) {
        if (auto self = weak.lock()) {
            self->setColor(pressed ? Color3B(uint8_t(color.r * 4 / 5), uint8_t(color.g * 4 / 5),
                                             uint8_t(color.b * 4 / 5))
                                   : color);
            self->setScale(pressed ? 0.96f : 1.0f);
        }
    };
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [inside, look](Touch& t) {
        // Refusing the touch here leaves it to other listeners; accepting it claims its later
        // moves and its end.
        if (!inside(t)) return false;
        look(true);
        return true;
    };
    l->onTouchMoved = [inside, look](Touch& t) { look(inside(t)); };
    l->onTouchEnded = [inside, look, onTap](Touch& t) {
        // Restoring full size comes before the hit test. At scale 0.96 a release at x = 259 would
        // convert to about 264, beyond the 260 width, and the tap would be lost.
        look(false);
        if (inside(t) && onTap) onTap();
    };
    l->onTouchCancelled = [look](Touch&) { look(false); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, b.get());
    return b;
}

void ensureLampFrames() {
    auto& cache = Director::getInstance()->getSpriteFrameCache();
    // Both frames are added together, so finding the first means the second exists too, and a
    // later demo scene reuses them.
    if (cache.getSpriteFrameByName("demo_lamp_on")) return;
    for (auto [name, color] : {std::pair{"demo_lamp_on", Color4B(255, 214, 64, 255)},
                               std::pair{"demo_lamp_off", Color4B(120, 120, 140, 255)}}) {
        auto frame = SpriteFrame::fromTexture(Texture::solid(96, 96, color));
        frame->name = name;
        cache.addSpriteFrame(frame, name);
    }
}

} // namespace

std::shared_ptr<DemoScene> DemoScene::create(const std::vector<std::string>& args, std::string& error) {
    int count = 0;
    // No argument, or a single empty one, keeps the count at 0.
    if (args.size() > 1 || (args.size() == 1 && !args[0].empty())) {
        if (args.size() > 1) {
            error = "demo takes at most one argument, the starting count";
            return nullptr;
        }
        size_t used = 0;
        try {
            count = std::stoi(args[0], &used);
        } catch (...) {
            used = 0;
        }
        // stoi stops at the first character it cannot use, so "3x" leaves used at 1 against a
        // length of 2 and is refused. Text that makes it throw leaves used at 0, which cannot
        // match because the argument is not empty here.
        if (used != args[0].size() || count < 0 || count > TALLY_MAX) {
            error = "demo: the starting count must be a whole number from 0 to " + std::to_string(TALLY_MAX) +
                    ", not \"" + args[0] + "\"";
            return nullptr;
        }
    }
    // A shared_ptr must own the scene before build runs, since build calls shared_from_this.
    std::shared_ptr<DemoScene> s(new DemoScene());
    s->setName(NAME);
    s->build(count);
    return s;
}

void DemoScene::registerScene() {
    display::registerCheckedScene(NAME, [](const std::vector<Value>& args, std::string& error) -> ScenePtr {
        std::vector<std::string> texts;
        // Values that are not strings are written out as text, so the number 3 reaches create as
        // "3" and passes the same check as a typed one.
        for (const Value& a : args)
            texts.push_back(a.is_string() ? a.get<std::string>() : a.dump());
        return create(texts, error);
    });
}

void DemoScene::build(int count) {
    Size win = Director::getInstance()->getWinSize();
    float cx = win.width / 2;
    auto bg = LayerColor::create(Color4B(kBackgrounds[0], 255), win.width, win.height);
    bg->setName("background");
    addChild(bg, -10);

    auto stripe = LayerColor::create(Color4B(255, 150, 90, 255), win.width, 90);
    stripe->setName("title_bar");
    stripe->setPosition(0, win.height - 90);
    addChild(stripe, -5);

    auto tally = std::make_shared<Tally>();
    tally->setName("tally");
    // Gives the row its dots and content size; the requested count follows at the end of build.
    tally->setCount(0);
    tally->setIgnoreAnchorPointForPosition(false);
    tally->setAnchorPoint(Vec2(0.5f, 0.5f));
    tally->setPosition(cx, win.height - 200);
    addChild(tally);

    auto lamp = Sprite::create();
    // Must run before a lamp frame is set, because the sprite asks for it by name.
    ensureLampFrames();
    lamp->setSpriteFrame("demo_lamp_off");
    lamp->setName("lamp");
    lamp->setPosition(cx, win.height / 2 + 120);
    auto glow = DrawNode::create();
    glow->setName("lamp_glow");
    // The centre of the 96-unit lamp image, with a radius reaching 32 units past its edges. Order
    // -1 puts the glow behind the lamp.
    glow->drawDot(Vec2(48, 48), 80, Color4B(255, 230, 120, 90));
    glow->setVisible(false);
    lamp->addChild(glow, -1);
    addChild(lamp);

    // Weak, so that callbacks held by the listeners do not keep the scene alive.
    std::weak_ptr<DemoScene> self = std::static_pointer_cast<DemoScene>(shared_from_this());
    auto plus = [](DrawNode& d) {
        d.drawSegment(Vec2(110, 48), Vec2(150, 48), 6, Color4B(255, 255, 255, 255));
        d.drawSegment(Vec2(130, 28), Vec2(130, 68), 6, Color4B(255, 255, 255, 255));
    };
    auto bulb = [](DrawNode& d) { d.drawDot(Vec2(130, 52), 22, Color4B(255, 255, 255, 255)); };
    auto swatches = [](DrawNode& d) {
        // The bound must not exceed the size of kBackgrounds, which it indexes.
        for (int i = 0; i < 4; ++i)
            d.drawSolidRect(Vec2(84 + 24 * float(i), 36), Vec2(104 + 24 * float(i), 60),
                            Color4B(kBackgrounds[size_t(i)], 255));
    };
    addChild(makeButton("btn_add", Color3B(255, 120, 70), Vec2(cx, 360), plus, [self] {
        // Adding to a full row starts again at 0, so the count stays within 0 to TALLY_MAX.
        if (auto s = self.lock()) s->setCount(s->count_ >= TALLY_MAX ? 0 : s->count_ + 1);
    }));
    addChild(makeButton("btn_lamp", Color3B(90, 170, 255), Vec2(cx, 240), bulb, [self] {
        if (auto s = self.lock()) s->setLamp(!s->lampOn_);
    }));
    addChild(makeButton("btn_color", Color3B(120, 200, 120), Vec2(cx, 120), swatches, [self] {
        if (auto s = self.lock()) s->nextColor();
    }));

    auto bouncer = LayerColor::create(Color4B(255, 90, 140, 255), 40, 40);
    bouncer->setName("bouncer");
    bouncer->setPosition(20, win.height - 300);
    addChild(bouncer);

    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [self](KeyCode k) {
        if (auto s = self.lock(); s && k == KeyCode::Back) s->setCount(0);
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    // Comes after the tally is added, because setCount looks it up among the children.
    setCount(count);
    scheduleUpdate();
}

void DemoScene::setCount(int n) {
    count_ = n;
    if (auto t = std::dynamic_pointer_cast<Tally>(getChildByName("tally"))) t->setCount(n);
}

void DemoScene::setLamp(bool on) {
    lampOn_ = on;
    if (auto lamp = std::dynamic_pointer_cast<Sprite>(getChildByName("lamp"))) {
        lamp->setSpriteFrame(on ? "demo_lamp_on" : "demo_lamp_off");
        if (auto glow = lamp->getChildByName("lamp_glow")) glow->setVisible(on);
    }
}

void DemoScene::nextColor() {
    // Wraps around the palette: from index 3, (3 + 1) % 4 returns to 0.
    colorIndex_ = (colorIndex_ + 1) % int(kBackgrounds.size());
    if (auto bg = getChildByName("background")) bg->setColor(kBackgrounds[size_t(colorIndex_)]);
}

void DemoScene::update(float dt) {
    auto b = getChildByName("bouncer");
    if (!b) return;
    // Leaves room for the 40-unit block and a 20-unit margin. The scene must be at least 80 wide,
    // or the clamp below would get its bounds reversed.
    float maxX = getContentSize().width - 60;
    float x = b->getPositionX() + bounceDir_ * 180 * dt;
    if (x > maxX || x < 20) {
        bounceDir_ = -bounceDir_;
        // Putting the block back on the limit keeps a long frame from leaving it outside, where it
        // would turn round again on the next update. With a limit of 580, a step from 579 to 582
        // ends at 580 and then heads left.
        x = std::clamp(x, 20.0f, maxX);
    }
    b->setPositionX(x);
}

} // namespace shell
