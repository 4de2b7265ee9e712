// Results of the texture cache may come back in another order than asked (a cached image answers on
// the next frame); they are held until every earlier request has been handed over.
#include "native/ImageLoadingToolkit.h"

#include "engine/core/Director.h"

namespace native {

void ImageLoadingToolkit::setAsyncHandler(AsyncHandler handler) {
    // A new handler belongs to a new load: images the old one asked for must not complete it.
    destoryAsycHandler();
    state_->handler = std::move(handler);
}

void ImageLoadingToolkit::addImageAsync(const std::string& path) {
    std::weak_ptr<State> weak = state_;
    uint64_t generation = state_->generation;
    uint64_t request = state_->nextRequest++;
    engine::Director::getInstance()->getTextureCache().addImageAsync(
        path, [weak, generation, request](engine::TexturePtr tex) {
            auto st = weak.lock();
            if (!st || st->generation != generation) return; // the toolkit or its handler went away
            st->ready[request] = std::move(tex);
            while (!st->ready.empty() && st->ready.begin()->first == st->nextDelivery) {
                engine::TexturePtr t = std::move(st->ready.begin()->second);
                st->ready.erase(st->ready.begin());
                ++st->nextDelivery;
                AsyncHandler h = st->handler; // the handler may replace itself
                if (h) h(t);
                if (st->generation != generation) return;
            }
        });
}

void ImageLoadingToolkit::destoryAsycHandler() {
    state_->handler = nullptr;
    ++state_->generation;
    state_->ready.clear();
    state_->nextDelivery = state_->nextRequest;
}

size_t ImageLoadingToolkit::getPendingCount() const {
    return size_t(state_->nextRequest - state_->nextDelivery);
}

} // namespace native
