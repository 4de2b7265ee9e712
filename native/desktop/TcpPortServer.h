// The desktop connection to the game server: a TCP client with one worker thread.
#pragma once

#include "native/PortServerInstance.h"
#include "native/desktop/FrameReader.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace native::desktop {

/// Connects on the first send, keeps the connection, and hands each reply to the callback of the
/// oldest request to the same port on the game thread. What waits to be written is bounded: a
/// message beyond MAX_QUEUED_BYTES or MAX_QUEUED_FRAMES is dropped with a warning. Closing returns
/// at once whatever the server does (also one that stopped reading).
class TcpPortServer : public PortServerInstance {
  public:
    /// Bytes of frames queued and not yet written, at most (two frames of the largest size).
    static constexpr size_t MAX_QUEUED_BYTES = 2 * size_t(MAX_FRAME);
    /// Frames queued and not yet written, at most.
    static constexpr size_t MAX_QUEUED_FRAMES = 4096;

    /// The server's host (name or address) and TCP port; connecting gives up after connectTimeout s.
    TcpPortServer(std::string host, int port, double connectTimeout = 5);
    ~TcpPortServer() override;

    void send(int kind, int port, const ByteBuffer* buffer, ReplyCallback callback) override;
    void closeSocket() override;

    /// True while a connection is open.
    bool isConnected() const { return connected_; }

  private:
    struct Outgoing {
        std::vector<uint8_t> frame;
        int port = 0;
        ReplyCallback callback;
    };
    void run();
    bool connectSocket();
    void dropAll(const std::string& why);
    void wake();
    void stopWorker();
    bool readReplies();
    /// Writes what the socket takes now without waiting; false when the connection failed.
    bool writeQueued();
    void closeConnection();
    void deliver(FrameReader::Frame&& frame);
    void loop();

    std::string host_;
    int tcpPort_;
    double connectTimeout_;
    std::mutex mutex_;
    std::deque<Outgoing> queue_;
    /// Bytes in queue_ and sending_ not yet written (under mutex_).
    size_t queuedBytes_ = 0;
    /// Frames in queue_ and sending_ (under mutex_).
    size_t queuedFrames_ = 0;
    /// Messages dropped because the queue was full (under mutex_).
    uint64_t refused_ = 0;
    bool stop_ = false;
    std::atomic<bool> stopping_{false};
    /// Frames taken from the queue, the first one written up to sentOfFirst_ (worker thread only).
    std::deque<Outgoing> sending_;
    size_t sentOfFirst_ = 0;
    std::thread worker_;
    int wakeFds_[2] = {-1, -1};
    int fd_ = -1;
    std::atomic<bool> connected_{false};
    /// Replies awaited, per port, oldest first (worker thread only).
    std::map<int, std::deque<ReplyCallback>> waiting_;
    FrameReader reader_{MAX_FRAME};
    /// Frames dropped because nothing waited for them, since the worker started (worker thread only).
    uint64_t unasked_ = 0;
    /// Bumped by closeSocket, so replies already on their way to the game thread are dropped.
    std::shared_ptr<std::atomic<uint64_t>> generation_ = std::make_shared<std::atomic<uint64_t>>(0);
};

} // namespace native::desktop
