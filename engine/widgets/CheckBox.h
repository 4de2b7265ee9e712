// A check box: a box image and a check mark that a tap switches on and off.
#pragma once

#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class CheckBox;
using CheckBoxPtr = std::shared_ptr<CheckBox>;

/// A two-state box. A touch that ends inside toggles it and reports the new state.
class CheckBox : public Widget {
  public:
    /// What the listener is told.
    enum class EventType { Selected = 0, Unselected = 1 };
    using Callback = std::function<void(CheckBox* sender, EventType type)>;

    CheckBox();
    /// From the box, the box while pressed, the check mark, and their disabled looks (empty names: none).
    static CheckBoxPtr create(const std::string& background, const std::string& backgroundSelected,
                              const std::string& cross, const std::string& backgroundDisabled,
                              const std::string& crossDisabled, TextureResType type = TextureResType::Local);
    WidgetKind getKind() const override { return WidgetKind::CheckBox; }
    std::string getInspectFrame() const override;

    /// Loads the five images (empty names: none).
    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType type = TextureResType::Local);
    /// Sets the state without telling the listener.
    void setSelected(bool on) { selected_ = on; }
    bool isSelected() const { return selected_; }
    /// Told of every toggle by a touch.
    void addEventListener(Callback cb) { callback_ = std::move(cb); }

    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  protected:
    void releaseUpEvent() override;

  private:
    bool load(Scale9Sprite& s, const std::string& name, TextureResType type);
    Scale9Sprite box_, boxPressed_, cross_, boxDisabled_, crossDisabled_;
    bool selected_ = false;
    Callback callback_;
};

} // namespace engine::widgets
