// The installed toolkit, and the null one that stands in while none is.
#include "native/NoticeToolkit.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "native/HttpUtils.h"
#include "native/ServiceSlot.h"

#include <memory>

namespace native {

namespace {
/// One notice for the whole run, however often the null service is made afresh.
const NullServiceNotice kNoToolkit{
    "no native toolkit installed: no web page is opened and no image is loaded"};

/// Opens nothing and loads nothing: every image request is answered, in order on a later frame,
/// with no texture (as an unreadable image is), so a caller waiting for it goes on.
class NullNoticeToolkit : public NoticeToolkit {
  public:
    void openUrl(const std::string&, OpenFailed failed) override {
        kNoToolkit.notice();
        if (!failed) return;
        engine::Director::getInstance()->post([failed] { failed("no native toolkit opens web pages"); });
    }
    void setAsyncHandler(AsyncHandler handler) override { state_->handler = std::move(handler); }
    void addImageAsync(const std::string&) override {
        kNoToolkit.notice();
        std::weak_ptr<State> weak = state_;
        uint64_t generation = state_->generation;
        engine::Director::getInstance()->post([weak, generation] {
            auto st = weak.lock();
            if (!st || st->generation != generation) return;
            AsyncHandler h = st->handler;
            if (h) h(nullptr);
        });
    }
    void destoryAsycHandler() override {
        state_->handler = nullptr;
        ++state_->generation;
    }

  private:
    struct State {
        AsyncHandler handler;
        uint64_t generation = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

ServiceSlot<NoticeToolkit, NullNoticeToolkit>& toolkitSlot() {
    static ServiceSlot<NoticeToolkit, NullNoticeToolkit> slot;
    return slot;
}
} // namespace

NoticeToolkit* NoticeToolkit::getInstance() {
    return toolkitSlot().get();
}

void NoticeToolkit::setInstance(std::shared_ptr<NoticeToolkit> toolkit) {
    toolkitSlot().set(std::move(toolkit));
}

void NoticeToolkit::reportFailure(const OpenFailed& failed, const std::string& why) {
    if (failed) engine::Director::getInstance()->post([failed, why] { failed(why); });
}

bool NoticeToolkit::refuseAddress(const std::string& url, const OpenFailed& failed) {
    if (HttpUtils::isHttpUrl(url)) return false;
    engine::warn("openUrl refused: only http and https addresses are opened, not \"" + url + "\"");
    reportFailure(failed, "only http and https addresses are opened");
    return true;
}

} // namespace native
