// Splits the game server's byte stream into frames as the bytes arrive, holding at most one frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace native::desktop {

/// Reads frames of the socket service: a 4-byte big-endian length of what follows (3 + payload), one
/// byte of kind, a 2-byte big-endian port, the payload. Bytes are parsed as they are fed, so at most
/// one frame and its header are ever buffered.
class FrameReader {
  public:
    struct Frame {
        int kind = 0;
        int port = 0;
        std::vector<uint8_t> payload;
    };
    using FrameHandler = std::function<void(Frame&&)>;

    /// A frame may announce at most this many bytes after its length (kind, port and payload).
    explicit FrameReader(uint32_t maxFrame);

    /// Parses the bytes, calling onFrame for each frame completed, in order. On a frame too short to
    /// hold kind and port or longer than the maximum it returns false with the reason in `error`;
    /// the stream cannot be followed after that, and the reader starts afresh.
    bool feed(const uint8_t* data, size_t size, const FrameHandler& onFrame, std::string& error);
    /// Forgets a partly read frame (the connection was closed).
    void reset();
    /// Bytes held of the frame being read, its header included.
    size_t buffered() const { return headerHave_ + body_.size(); }

  private:
    uint32_t maxFrame_;
    uint8_t header_[4] = {};
    size_t headerHave_ = 0;
    uint32_t length_ = 0;
    std::vector<uint8_t> body_;
};

} // namespace native::desktop
