// Button groups: membership by weak reference, selection as the pressed look.
#include "src/framework/mComponent/MUIButtonGroup.h"

#include "engine/widgets/Button.h"
#include "src/framework/debug/debug.h"

using namespace engine;
using engine::widgets::Widget;
using engine::widgets::WidgetPtr;

// Turns a set of buttons into a one-of-many choice. Each button that is added gets a touch
// listener that leads to setCurrentButton, which looks up its position and hands over to select;
// choosing by index ends in select as well. There the old choice is released, the new one is
// locked in its pressed look, and the listener is told. The group must be owned by a shared_ptr
// before buttons are added, because addButton and select call shared_from_this.
MUIButtonGroupPtr MUIButtonGroup::create(const std::vector<WidgetPtr>& buttons) {
    auto group = std::make_shared<MUIButtonGroup>();
    for (const auto& b : buttons)
        group->addButton(b);
    return group;
}

void MUIButtonGroup::addButton(const WidgetPtr& button) {
    if (!button) return;
    if (groupIndex(button.get())) return; // already a member: one position per button
    if (!std::dynamic_pointer_cast<widgets::Button>(button))
        ASSERT("<MUIButtonGroup> just button can add MUIButtonGroup", DEBUG_ERROR);
    _buttonlist.push_back(button);
    // Both captures are weak because the button stores this callback: a strong button pointer
    // would make it own itself, and a strong group pointer would let the button keep the group
    // alive.
    std::weak_ptr<MUIButtonGroup> weakGroup = std::static_pointer_cast<MUIButtonGroup>(shared_from_this());
    std::weak_ptr<Widget> weakButton = button;
    button->addTouchEventListener([weakGroup, weakButton](Widget*, widgets::TouchEventType type) {
        if (type != widgets::TouchEventType::Ended) return;
        auto group = weakGroup.lock();
        auto b = weakButton.lock();
        if (group && b) group->setCurrentButton(b);
    });
}

std::optional<int> MUIButtonGroup::groupIndex(const Widget* button) const {
    if (!button) return std::nullopt;
    // An expired entry locks to null and cannot match, since button is non-null here. Expired
    // entries are not erased, so later buttons keep their positions: if the first of three dies,
    // the third is still 3.
    for (size_t i = 0; i < _buttonlist.size(); ++i)
        if (_buttonlist[i].lock().get() == button) return int(i) + 1;
    return std::nullopt;
}

void MUIButtonGroup::setCurrentButtonByIndex(int position) {
    if (position < 1 || size_t(position) > _buttonlist.size()) return;
    if (auto b = _buttonlist[size_t(position) - 1].lock()) select(b, position);
}

void MUIButtonGroup::setCurrentButton(const WidgetPtr& button) {
    if (auto position = groupIndex(button.get())) select(button, *position);
}

std::optional<int> MUIButtonGroup::getCurrentIndex() const {
    if (!getCurrentButton()) return std::nullopt;
    return _curIndex;
}

WidgetPtr MUIButtonGroup::getCurrentButton() const {
    if (!_curIndex || size_t(*_curIndex) > _buttonlist.size()) return nullptr;
    return _buttonlist[size_t(*_curIndex) - 1].lock();
}

void MUIButtonGroup::select(const WidgetPtr& button, int position) {
    // Releasing comes before locking, so choosing the current button again still leaves it pressed
    // and untouchable, and the listener is called again.
    if (auto previous = getCurrentButton()) {
        previous->setTouchEnabled(true);
        previous->setHighlighted(false);
    }
    _curIndex = position;
    button->setTouchEnabled(false);
    button->setHighlighted(true);
    // A copy: the listener may replace itself or drop the group.
    auto keep = shared_from_this();
    if (auto listener = _mlistener) listener(button);
}

void MUIButtonGroup::destory() {
    _mlistener = nullptr;
    _buttonlist.clear();
    _curIndex.reset();
}
