// The socket to the game server: framed messages out, replies back to their callbacks.
//
// Wire format. Every message, in both directions, is one frame:
//
//     u32  length   big-endian: the number of bytes that follow this field (3 + payload size)
//     u8   kind     the message kind (the game sends 4)
//     u16  port     big-endian: the server function the message addresses
//     ...  payload  the bytes of the ByteBuffer
//
// A reply is a frame with the port of its request; replies to one port come in the order of the
// requests to that port that asked for one. A frame from the server that no request waits for is
// logged and dropped; a frame announcing more than MAX_FRAME bytes ends the connection.
#pragma once

#include "native/ByteBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace native {

/// The client side of the game server connection.
class PortServerInstance {
  public:
    /// Receives the payload of the reply, on the game thread.
    using ReplyCallback = std::function<void(const std::vector<uint8_t>& data)>;
    /// The largest frame accepted from the server, in bytes after the length field.
    static constexpr uint32_t MAX_FRAME = 16u * 1024 * 1024;

    virtual ~PortServerInstance() = default;
    /// The installed connection (a null one that reaches no server while none is installed).
    static PortServerInstance* getInstance();
    /// Installs a connection; null drops the current one.
    static void setInstance(std::shared_ptr<PortServerInstance> server);

    /// Sends the buffer's bytes as one frame (the buffer may be released at once). With a callback it
    /// is called once with the reply; with none the message expects no reply. When the server cannot be
    /// reached the failure is logged and no callback comes (the caller's own time-out takes over).
    virtual void send(int kind, int port, const ByteBuffer* buffer, ReplyCallback callback) = 0;
    /// Closes the connection; replies still awaited are dropped. A later send connects again.
    virtual void closeSocket() = 0;
};

/// Builds the frame of a message (the layout above).
std::vector<uint8_t> encodeFrame(int kind, int port, const std::vector<uint8_t>& payload);

} // namespace native
