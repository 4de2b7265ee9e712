// A tiny TCP server on 127.0.0.1 for the network tests: a thread accepting connections and a handler
// per connection, each on its own thread; stopping wakes handlers that wait.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace native_test {

class LoopbackServer {
  public:
    /// Handles one connection (the socket is closed after it returns).
    using Handler = std::function<void(int fd, LoopbackServer& server)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(listen_, 16);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        acceptor_.join();
        for (auto& t : workers_)
            t.join();
        ::close(listen_);
    }
    int port() const { return port_; }
    /// Connections accepted so far.
    int connections() const { return connections_; }
    /// Waits until the server stops or the time passes; true when stopping.
    bool waitForStop(double seconds) {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stop_; });
    }
    bool stopping() {
        std::lock_guard lock(m_);
        return stop_;
    }

    /// A loopback port that nothing listens on.
    static int closedPort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

    /// Reads until `n` bytes arrived; false on end of stream or when the server stops.
    bool readExactly(int fd, void* buf, size_t n) {
        auto* p = static_cast<char*>(buf);
        while (n > 0) {
            pollfd pf{fd, POLLIN, 0};
            if (poll(&pf, 1, 50) <= 0) {
                if (stopping()) return false;
                continue;
            }
            ssize_t r = ::recv(fd, p, n, 0);
            if (r <= 0) return false;
            p += r;
            n -= size_t(r);
        }
        return true;
    }
    static void writeAll(int fd, const std::string& s) {
        size_t at = 0;
        while (at < s.size()) {
            ssize_t n = ::send(fd, s.data() + at, s.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return;
            at += size_t(n);
        }
    }

  private:
    void acceptLoop() {
        for (;;) {
            pollfd p{listen_, POLLIN, 0};
            int n = poll(&p, 1, 20);
            if (stopping()) return;
            if (n <= 0) continue;
            int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++connections_;
            workers_.emplace_back([this, fd] {
                handler_(fd, *this);
                ::close(fd);
            });
        }
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

} // namespace native_test
