// An image view of a local file that frees the file's texture when it moves to another file or goes.
#pragma once

#include "engine/widgets/ImageView.h"
#include "src/framework/nodes/NodeExtend.h"

#include <optional>
#include <string>

/// A file image that releases its texture from the cache when it leaves the file.
class DynamicImage : public engine::widgets::ImageView, public NodeExtend {
  public:
    /// With a path, shows that image file; without, an empty image. Node events are on.
    static std::shared_ptr<DynamicImage> create(const std::optional<std::string>& path = std::nullopt);
    /// Shows another file, freeing the texture of the current one; the same path or none: nothing.
    void loadpath(const std::optional<std::string>& newPath);
    void onCleanup() override;
    /// The file shown, if any.
    std::optional<std::string> path;

  private:
    void release();
};
