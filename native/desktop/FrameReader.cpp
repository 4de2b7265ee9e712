// The frame reader keeps no more than the frame being read: a frame's body grows with the bytes that
// arrived, never with what its length announces.
#include "native/desktop/FrameReader.h"

#include <algorithm>

namespace native::desktop {

FrameReader::FrameReader(uint32_t maxFrame) : maxFrame_(maxFrame) {}

void FrameReader::reset() {
    headerHave_ = 0;
    length_ = 0;
    body_.clear();
    body_.shrink_to_fit();
}

bool FrameReader::feed(const uint8_t* data, size_t size, const FrameHandler& onFrame, std::string& error) {
    size_t at = 0;
    while (at < size) {
        if (headerHave_ < 4) {
            size_t take = std::min(size - at, 4 - headerHave_);
            std::copy(data + at, data + at + take, header_ + headerHave_);
            headerHave_ += take;
            at += take;
            if (headerHave_ < 4) break;
            length_ = uint32_t(header_[0]) << 24 | uint32_t(header_[1]) << 16 | uint32_t(header_[2]) << 8 |
                      uint32_t(header_[3]);
            if (length_ < 3 || length_ > maxFrame_) {
                error = "a malformed frame (length " + std::to_string(length_) + ")";
                reset();
                return false;
            }
        }
        size_t take = std::min<size_t>(size - at, length_ - body_.size());
        body_.insert(body_.end(), data + at, data + at + take);
        at += take;
        if (body_.size() < length_) break;
        Frame f;
        f.kind = body_[0];
        f.port = int(body_[1]) << 8 | body_[2];
        f.payload.assign(body_.begin() + 3, body_.end());
        headerHave_ = 0;
        body_.clear();
        // A large frame's room is given back; small ones reuse it.
        if (body_.capacity() > 65536) body_.shrink_to_fit();
        if (onFrame) onFrame(std::move(f));
    }
    return true;
}

} // namespace native::desktop
