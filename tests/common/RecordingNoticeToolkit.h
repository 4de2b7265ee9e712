// A native toolkit for tests: remembers the web pages asked for and holds image requests until the
// test hands each one over, loaded through the engine's texture cache.
#pragma once

#include "engine/core/Director.h"
#include "native/NoticeToolkit.h"

#include <string>
#include <vector>

namespace testing_support {

/// Opens nothing; image requests wait in order for deliverNext. A new handler still gets the older
/// requests (a toolkit that does not drop them), so the loaders must tell them apart themselves.
class RecordingNoticeToolkit : public native::NoticeToolkit {
  public:
    std::vector<std::string> urls;      ///< every openUrl, oldest first
    std::vector<OpenFailed> failures;   ///< the failure callback of every openUrl, in the same order
    std::vector<std::string> requested; ///< every addImageAsync, oldest first
    size_t delivered = 0;               ///< requests handed over so far
    int handlerRemovals = 0;            ///< destoryAsycHandler calls
    AsyncHandler handler;

    void openUrl(const std::string& url, OpenFailed failed) override {
        urls.push_back(url);
        failures.push_back(std::move(failed));
    }
    void setAsyncHandler(AsyncHandler h) override { handler = std::move(h); }
    void addImageAsync(const std::string& path) override { requested.push_back(path); }
    void destoryAsycHandler() override {
        handler = nullptr;
        ++handlerRemovals;
    }
    /// Requests not handed over yet.
    size_t pending() const { return requested.size() - delivered; }
    /// Loads the oldest waiting request and gives it to the handler; false when none waits.
    bool deliverNext() {
        if (pending() == 0) return false;
        engine::TexturePtr tex =
            engine::Director::getInstance()->getTextureCache().addImage(requested[delivered++]);
        if (AsyncHandler h = handler) h(tex);
        return true;
    }
};

} // namespace testing_support
