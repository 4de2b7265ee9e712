// The prop tile and slot of the prop selection.
#include "src/ui/control/propControl.h"

#include "src/framework/display.h"
#include "src/framework/functions.h"
#include "src/framework/studio/TextFit.h"

using namespace engine;

namespace {
// Serves two uses with one class: a tile gets an icon, a badge and a count label, while a slot
// starts as the bare base image and is filled and emptied through addProp and removeProp. The
// count methods change only this object's number and then redraw the label; the profile is read
// once, in create, and not written.
constexpr const char* TILE_IMAGE = "main_prop_img_01.png";
constexpr const char* BADGE_IMAGE = "main_prop_img_02.png";
constexpr int COUNT_FONT_SIZE = 22;
const Vec2 ICON_POSITION{46, 46};
const Vec2 BADGE_POSITION{85, 10};
const Vec2 COUNT_POSITION{18, 18};
constexpr float BADGE_MARGIN = 5;

std::string iconFile(const std::string& sid) {
    return "res/images/icon/prop_" + sid + ".png";
}
} // namespace

propControlPtr propControl::create(const std::string& sid) {
    auto tile = std::make_shared<propControl>();
    tile->loadTexture(TILE_IMAGE, widgets::TextureResType::Plist);
    // A slot ends here, so its text stays null, and showCount relies on that.
    if (sid.empty()) return tile;

    tile->addProp(sid);
    auto& props = Player->props();
    // An id without a record leaves data empty and count at 0.
    if (auto it = props.find(sid); it != props.end()) {
        tile->data = it->second;
        tile->count = it->second.count;
    }
    auto badge = display::newSpriteWithSpriteFrameName(BADGE_IMAGE);
    badge->setPosition(BADGE_POSITION);
    tile->addChild(badge);
    tile->text = display::newText(COUNT_FONT_SIZE, display::COLOR_BLACK);
    tile->text->setPosition(COUNT_POSITION);
    // As a child of the badge, the label is placed in the badge's coordinates, and showCount finds
    // the frame to fit through its parent.
    badge->addChild(tile->text);
    tile->showCount();
    return tile;
}

void propControl::addProp(const std::string& newSid) {
    // The first prop stays until removeProp clears the pointer; a second id is ignored, not
    // swapped in.
    if (prop) return;
    prop = DynamicImage::create(iconFile(newSid));
    prop->setPosition(ICON_POSITION);
    addChild(prop);
    sid = newSid;
}

void propControl::removeProp() {
    if (!prop) return;
    prop->removeFromParent();
    prop = nullptr;
    sid.clear();
}

void propControl::addCount() {
    ++count;
    showCount();
}

void propControl::useCount() {
    --count;
    showCount();
}

void propControl::showCount() {
    if (!text) return;
    text->setString(numberToText(count));
    // Up to 999 fit the badge; the disc is round, so its edge is kept well clear.
    if (Node* badge = text->getParent()) TextFit::fitInFrame(*text, *badge, nullptr, BADGE_MARGIN);
}
