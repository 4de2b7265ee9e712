// The app's toolkit: opening a web page outside the game, and loading images without blocking it.
#pragma once

#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace native {

/// Web pages and asynchronous texture loading.
class NoticeToolkit {
  public:
    /// Receives each texture loaded by addImageAsync (null when the image could not be read).
    using AsyncHandler = std::function<void(engine::TexturePtr)>;
    virtual ~NoticeToolkit() = default;
    /// The installed toolkit (a null one that opens and loads nothing while none is installed).
    static NoticeToolkit* getInstance();
    /// Installs a toolkit; null drops the current one.
    static void setInstance(std::shared_ptr<NoticeToolkit> toolkit);

    /// Receives why a web page could not be opened, on the game thread.
    using OpenFailed = std::function<void(const std::string& why)>;

    /// Opens a web address outside the game; `failed` hears of it, once, when that did not work
    /// (a refused address, no opener, an opener that gave up), and nothing when it did.
    virtual void openUrl(const std::string& url, OpenFailed failed) = 0;
    /// Opens a web address outside the game; a failure is only logged.
    void openUrl(const std::string& url) { openUrl(url, nullptr); }
    /// Installs the one handler of loaded images, replacing any earlier one; results of the requests
    /// made before are dropped, so they never reach the new handler.
    virtual void setAsyncHandler(AsyncHandler handler) = 0;
    /// Loads an image into the engine's texture cache in the background; the handler gets it on the
    /// game thread, in the order of the requests.
    virtual void addImageAsync(const std::string& path) = 0;
    /// Removes the handler: no callback comes any more, results still on their way are dropped.
    virtual void destoryAsycHandler() = 0;

  protected:
    /// Tells `failed` why, on the game thread at the next frame (never inside openUrl).
    static void reportFailure(const OpenFailed& failed, const std::string& why);
    /// Refuses an address that is not http or https: warns, reports it, and says true.
    static bool refuseAddress(const std::string& url, const OpenFailed& failed);
};

} // namespace native
