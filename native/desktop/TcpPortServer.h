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
/// oldest request to the same port on the game thread.
class TcpPortServer : public PortServerInstance {
  public:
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
    void deliver(FrameReader::Frame&& frame);
    void loop();

    std::string host_;
    int tcpPort_;
    double connectTimeout_;
    std::mutex mutex_;
    std::deque<Outgoing> queue_;
    bool stop_ = false;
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
