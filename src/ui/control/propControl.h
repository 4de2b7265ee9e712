// The prop tile of the prop selection: a prop's icon on a tile with the owned count on a badge, or an
// empty slot that takes a picked prop.
#pragma once

#include "engine/widgets/ImageView.h"
#include "engine/widgets/Text.h"
#include "src/app/data/play.h"
#include "src/framework/nodes/DynamicImage.h"

#include <memory>
#include <optional>
#include <string>

class propControl;
/// Tiles and slots are shared like every node.
using propControlPtr = std::shared_ptr<propControl>;

/// A tile (built with a prop id: icon, count badge) or a slot (built without: base image only).
class propControl : public engine::widgets::ImageView {
  public:
    /// A tile for the prop id, its count read from the profile; an empty id makes a slot.
    static propControlPtr create(const std::string& sid = "");

    /// Shows the prop's icon when none is shown yet; otherwise nothing.
    void addProp(const std::string& newSid);
    /// Takes the shown icon away, leaving the slot empty.
    void removeProp();
    /// One more of the prop, shown on the badge.
    void addCount();
    /// One fewer of the prop, shown on the badge.
    void useCount();

    /// The prop shown, "1" to "12", or empty.
    std::string sid;
    /// The icon while a prop is shown.
    std::shared_ptr<DynamicImage> prop;
    /// Tiles only: how many the player owns, as shown.
    double count = 0;
    /// Tiles only: the profile's record of this prop when the player has ever owned it.
    std::optional<PropRecord> data;
    /// Tiles only: the label showing count.
    engine::widgets::TextPtr text;

  private:
    void showCount();
};
