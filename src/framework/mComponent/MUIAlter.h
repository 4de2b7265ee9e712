// The framework's modal alert: a panel with a title, a message and up to two buttons above the
// running scene, answering through a callback. Open alerts are stacked by priority.
#pragma once

#include "engine/widgets/Button.h"
#include "engine/widgets/Layout.h"
#include "src/framework/nodes/NodeExtend.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// The confirm button answered the alert.
inline constexpr int FLAG_OK = 0;
/// Any other way of closing: cancel or close button, a touch outside the panel, or on a masked panel.
inline constexpr int FLAG_NO = 1;

/// What an alert shows and how it answers. Only `info` is required; building the alert writes the
/// defaults of flag, confirmtext, confirtype, canceltext, canceltype and infoflag back into it.
struct AlterInfo {
    /// The message: a marked-up text, or a node with a size shown unchanged.
    std::variant<std::string, engine::NodePtr> info;
    /// Title line ("##100" when absent).
    std::optional<std::string> title;
    /// Vertical and horizontal alignment of a text message (ALIGN_CENTER both).
    std::optional<int> vtype, htype;
    /// Default colour of a text message (COLOR_BROWN).
    std::optional<engine::Color3B> color;
    /// Leading of a text message in points (3).
    std::optional<float> leader;
    /// Default font size of a text message (28).
    std::optional<float> size;
    /// Called with FLAG_OK or FLAG_NO when the alert is answered.
    std::function<void(int result)> callback;
    /// Smaller numbers rank higher (10).
    std::optional<int> priority;
    /// Button captions (text ids or texts) and skins.
    std::optional<std::string> confirmtext, canceltext;
    std::optional<int> confirtype, canceltype;
    /// A touch ending anywhere on the panel (outside its buttons) answers FLAG_NO.
    bool mask = false;
    /// A touch outside the panel does nothing.
    bool nottouchclose = false;
    /// For a node message: 1 a plain container, 2 a scroll view.
    std::optional<int> infoflag;
    /// Button set: 1 confirm "##101", 2 confirm "##102", 3 cancel and confirm, 4 none (taller message).
    std::optional<int> flag;
};

class MUIAlter;
using MUIAlterPtr = std::shared_ptr<MUIAlter>;

/// One shown alert: a full-screen root that takes every touch, carrying the animated panel.
class MUIAlter : public engine::widgets::Layout, public NodeExtend {
  public:
    /// Builds an alert from the request and puts it on the running scene, ordered by priority.
    static void show(AlterInfo& alterinfo);
    static void show(AlterInfo&& alterinfo) { show(alterinfo); }
    /// Closes the topmost alert, if any.
    static void hide();
    /// Closes every alert from the top down and empties the stack.
    static void hideAll();
    /// The alerts on screen, bottom first.
    static std::vector<MUIAlterPtr> getStack();
    /// Builds an alert without showing it (the defaults are written back into the request).
    static MUIAlterPtr build(AlterInfo& alterinfo);
    std::string getDescription() const override { return "MUIAlter"; }

    void onEnter() override;
    void onExit() override;

    /// The request, as completed by the build.
    AlterInfo alterinfo;
    /// The answer; FLAG_NO until a button says otherwise.
    int _flag = FLAG_NO;
    /// The effective priority.
    int priority = 10;
    /// The layer carrying the panel, scaled by the opening animation.
    engine::widgets::LayoutPtr _animalayout;

    /// Parts of the panel, for callers that decorate it and for tests (null when absent).
    engine::widgets::LayoutPtr panel;
    engine::widgets::ButtonPtr closeButton, confirmButton, cancelButton;
    engine::NodePtr message;
    engine::widgets::LayoutPtr maskLayout;

  private:
    void buttonHandler(engine::widgets::Widget* sender);
};
