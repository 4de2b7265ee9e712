// The hint's arrow and text, placed below the item's zero-height box.
#include "src/framework/mComponent/ListLoadingItem.h"

#include "src/framework/GlobalEnum.h"
#include "src/framework/display.h"

using namespace engine;

// Builds the item from two children centred on half its width; as the box has no height, their
// negative y values, -55 for the arrow and -125 for the text, hang them below it. The atlas is
// loaded only when the arrow's frame is not cached yet.
ListLoadingItemPtr ListLoadingItem::create(float width) {
    auto item = std::make_shared<ListLoadingItem>();
    item->setContentSize(Size(width, 0));
    auto& frames = display::getFrameCache();
    if (!frames.getSpriteFrameByName("public_arrow.png")) frames.addSpriteFramesWithFile(ATLAS);
    item->arrow_ = display::newSpriteWithSpriteFrameName("public_arrow.png");
    item->arrow_->setRotation(90);
    item->arrow_->setPosition(width / 2, -55);
    item->addChild(item->arrow_);
    item->text_ = display::newText(28, COLOR_BROWN, display::trans("##991"));
    item->text_->setPosition(width / 2, -125);
    item->addChild(item->text_);
    return item;
}
