// Check box drawing and toggling.
#include "engine/widgets/CheckBox.h"

#include "engine/base/CallbackGuard.h"

namespace engine::widgets {

// Shows a box with an optional mark on top and flips selected_ when a touch is released inside.
// Loading fills five sprites and takes the widget's size from the box, or from the mark if there
// is no box. releaseUpEvent() changes the state before anyone is told, and draw() reads that state
// together with lookState() to choose the sprites.
CheckBox::CheckBox() {
    for (Scale9Sprite* s : {&box_, &boxPressed_, &cross_, &boxDisabled_, &crossDisabled_})
        s->setScale9Enabled(false);
    setTouchEnabled(true);
}

CheckBoxPtr CheckBox::create(const std::string& bg, const std::string& bgSel, const std::string& cross,
                             const std::string& bgDis, const std::string& crossDis, TextureResType type) {
    auto c = std::make_shared<CheckBox>();
    c->loadTextures(bg, bgSel, cross, bgDis, crossDis, type);
    return c;
}

bool CheckBox::load(Scale9Sprite& s, const std::string& name, TextureResType type) {
    if (name.empty()) {
        s.setSpriteFrame(nullptr);
        return true;
    }
    return s.loadImage(name, type);
}

// Results of the single loads are dropped, so a missing image does not stop the others. With
// neither a box nor a mark the size is left unchanged.
void CheckBox::loadTextures(const std::string& bg, const std::string& bgSel, const std::string& cross,
                            const std::string& bgDis, const std::string& crossDis, TextureResType type) {
    load(box_, bg, type);
    load(boxPressed_, bgSel, type);
    load(cross_, cross, type);
    load(boxDisabled_, bgDis, type);
    load(crossDisabled_, crossDis, type);
    if (box_.getSpriteFrame())
        setContentSize(box_.getOriginalSize());
    else if (cross_.getSpriteFrame())
        setContentSize(cross_.getOriginalSize());
}

std::string CheckBox::getInspectFrame() const {
    if (selected_ && cross_.getSpriteFrame()) return cross_.getResourceName();
    return box_.getResourceName();
}

void CheckBox::releaseUpEvent() {
    selected_ = !selected_;
    // A listener may drop the last outside reference to this box; this one keeps it alive until
    // the end of the call. It needs the box to be owned by a shared_ptr, as create() ensures.
    auto keep = shared_from_this();
    Widget::releaseUpEvent();
    // Called through a copy, so the listener can replace callback_ while it runs.
    auto cb = callback_;
    EventType t = selected_ ? EventType::Selected : EventType::Unselected;
    if (cb) guarded([&] { cb(this, t); });
}

void CheckBox::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    Size s = getContentSize();
    Rect all(0, 0, s.width, s.height);
    Color4B c(color, opacity);
    int state = lookState();
    const Scale9Sprite* box = &box_;
    if (state == 1 && boxPressed_.getSpriteFrame()) box = &boxPressed_;
    if (state == 2 && boxDisabled_.getSpriteFrame()) box = &boxDisabled_;
    box->drawInto(r, world, all, c);
    if (selected_) {
        const Scale9Sprite* mark =
            (state == 2 && crossDisabled_.getSpriteFrame()) ? &crossDisabled_ : &cross_;
        // The mark keeps its own size, centred on the box.
        Size m = mark->getOriginalSize();
        // A 30x20 mark on a 40x40 box lands at (5, 10). A mark larger than the box gets a negative
        // offset and sticks out evenly on both sides.
        mark->drawInto(r, world, Rect((s.width - m.width) / 2, (s.height - m.height) / 2, m.width, m.height),
                       c);
    }
}

} // namespace engine::widgets
