// Loads images, or atlases with their images, in the background through the native toolkit while the
// loading indicator is shown, and calls back when all are in.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

/// Background loading of images and atlases. One load runs at a time: starting another replaces the
/// first, whose callback then never comes.
class AsyncLoadUtils {
  public:
    /// One atlas: its description file and its image.
    struct PlistRequest {
        std::string plist;
        std::string url;
    };

    /// Loads one image under the loading indicator; callback once it is in.
    static void loadImage(const std::string& image, std::function<void()> callback = {});
    /// Requests every image at once under the loading indicator; callback once all are in. An empty
    /// list requests nothing and calls back at once.
    static void loadImage(const std::vector<std::string>& images, std::function<void()> callback = {});
    /// The same for a braced list of paths (so {"a.png", "b.png"} is never read as one path).
    static void loadImage(std::initializer_list<std::string> images, std::function<void()> callback = {}) {
        loadImage(std::vector<std::string>(images), std::move(callback));
    }
    /// Loads the atlases one after another under the loading indicator, adding each one's frames once
    /// its image is in; callback after the last. An empty list calls back at once.
    static void loadPlist(const std::vector<PlistRequest>& plists, std::function<void()> callback = {});
};
