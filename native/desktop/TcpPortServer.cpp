// The worker owns the socket: it connects, writes queued frames, reads and splits replies. A pipe
// wakes its poll when the game queues a frame or closes the connection.
#include "native/desktop/TcpPortServer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "native/NativeLog.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>

namespace native::desktop {

namespace {
/// Drops (of unasked frames from the server, of messages that found the send queue full) are logged
/// one by one at first, then only at every power of ten, so a flood of them cannot flood the log.
constexpr uint64_t kDropsLoggedOneByOne = 5;

// A count of 1000 shrinks to 100, 10, then 1 and gives true; 50 stops at 5 and gives false. Zero
// skips the loop and gives false.
bool powerOfTen(uint64_t n) {
    while (n >= 10 && n % 10 == 0)
        n /= 10;
    return n == 1;
}

/// Reads of one wake-up at most, so that a server that never stops sending cannot keep the worker
/// from seeing a close.
constexpr int kReadsPerWake = 64;
} // namespace

TcpPortServer::TcpPortServer(std::string host, int port, double connectTimeout)
    : host_(std::move(host)), tcpPort_(port), connectTimeout_(connectTimeout) {}

TcpPortServer::~TcpPortServer() {
    stopWorker();
}

// Only checks, encodes and queues; the worker does all socket work. A message turned away here is
// dropped together with its callback, which is then not called.
void TcpPortServer::send(int kind, int port, const ByteBuffer* buffer, ReplyCallback callback) {
    if (kind < 0 || kind > 255 || port < 0 || port > 65535) {
        engine::warn("server: kind " + std::to_string(kind) + " / port " + std::to_string(port) +
                     " does not fit a frame; nothing sent");
        return;
    }
    std::vector<uint8_t> payload = buffer ? buffer->getData() : std::vector<uint8_t>();
    // The longest payload that passes is MAX_FRAME - 3 bytes, which leaves room for the kind and
    // the port.
    if (payload.size() + 3 > MAX_FRAME) {
        engine::warn("server: a message of " + std::to_string(payload.size()) +
                     " bytes is too long; nothing sent");
        return;
    }
    std::vector<uint8_t> frame = encodeFrame(kind, port, payload);
    uint64_t refused = 0;
    size_t waitingBytes = 0, waitingFrames = 0;
    {
        std::lock_guard lock(mutex_);
        // Both counts include frames the worker has already moved to sending_, so an empty queue_
        // alone does not make room. With 4095 frames waiting one more is taken; with 4096 it is
        // refused.
        if (queuedBytes_ + frame.size() > MAX_QUEUED_BYTES || queuedFrames_ >= MAX_QUEUED_FRAMES) {
            // A server that stops reading must not make the game hold without bound what it sends.
            refused = ++refused_;
            waitingBytes = queuedBytes_;
            waitingFrames = queuedFrames_;
        } else {
            queuedBytes_ += frame.size();
            ++queuedFrames_;
            queue_.push_back({std::move(frame), port, std::move(callback)});
            // The thread stays joinable until stopWorker joins it, so later sends reuse it and the
            // first send after closeSocket starts a new one. stop_ must be cleared first, as
            // stopWorker leaves it true and loop would end on its first pass.
            if (!worker_.joinable()) {
                stop_ = false;
                stopping_ = false;
                if (pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
                    engine::warn(std::string("server: no wake-up pipe: ") + std::strerror(errno));
                    // Without a worker nothing would empty the queue, so the message just added is
                    // dropped too. worker_ is still not joinable, so the next send tries the pipe
                    // again.
                    queue_.clear();
                    queuedBytes_ = queuedFrames_ = 0;
                    return;
                }
                worker_ = std::thread([this] { run(); });
            }
        }
    }
    if (refused) {
        if (refused <= kDropsLoggedOneByOne)
            engine::warn("server: the send queue is full (" + std::to_string(waitingFrames) +
                         " message(s), " + std::to_string(waitingBytes) +
                         " bytes not yet taken by the server); a message for port " + std::to_string(port) +
                         " was dropped");
        else if (powerOfTen(refused))
            engine::warn("server: " + std::to_string(refused) +
                         " messages dropped so far because the send queue was full");
        return;
    }
    // Must come after the lock above is released: wake takes the same mutex, which is not
    // recursive.
    wake();
}

void TcpPortServer::closeSocket() {
    // Replies posted earlier carry the old number: one posted at 0 finds 1 here when its turn
    // comes on the game thread, and its callback is skipped.
    ++*generation_;
    stopWorker();
}

// The order matters: set the flags, wake the poll, join, and only then reset what the worker uses.
// The mutex must be free during the join because the worker takes it on its way out. With no
// worker running this changes nothing that a later send relies on.
void TcpPortServer::stopWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        stopping_ = true;
        queue_.clear();
    }
    wake();
    if (worker_.joinable()) worker_.join();
    // The counts are reset only now because the worker could still subtract written bytes until it
    // was joined. The pipe also had to stay open until then, since the worker polls and reads it.
    std::lock_guard lock(mutex_);
    queue_.clear();
    queuedBytes_ = queuedFrames_ = 0;
    for (int& fd : wakeFds_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void TcpPortServer::wake() {
    std::lock_guard lock(mutex_);
    // The mutex keeps the pipe from being closed between this check and the write. A failed write
    // to a full pipe does no harm, since the bytes already in it wake the poll.
    if (wakeFds_[1] >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFds_[1], &c, 1);
    }
}

// Runs on the worker and tries the addresses in the order found until one connects. On success fd_
// is set. A false return means either that dropAll has run or that a stop was asked for, which
// loop sees on its next pass.
bool TcpPortServer::connectSocket() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(tcpPort_);
    int gai = getaddrinfo(host_.c_str(), service.c_str(), &hints, &found);
    if (gai != 0) {
        dropAll("cannot find " + host_ + ": " + gai_strerror(gai));
        return false;
    }
    std::string lastError = "no address";
    for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p[2] = {{fd, POLLOUT, 0}, {wakeFds_[0], POLLIN, 0}};
            // The deadline is set anew for each address: with a limit of 5 s, a host with two
            // silent addresses can take about 10 s.
            auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(connectTimeout_);
            for (;;) {
                int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 deadline - std::chrono::steady_clock::now())
                                 .count());
                if (ms <= 0) {
                    // rc is still -1 here, so the code after the loop turns this errno into
                    // lastError and goes on to the next address.
                    errno = ETIMEDOUT;
                    break;
                }
                int n = poll(p, 2, ms);
                {
                    std::lock_guard lock(mutex_);
                    if (stop_) {
                        ::close(fd);
                        freeaddrinfo(found);
                        return false;
                    }
                }
                if (n > 0 && (p[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
                    // A writable socket only means that the attempt has ended; SO_ERROR tells how.
                    // A refused connection gives ECONNREFUSED, which is put in errno for
                    // lastError.
                    int err = 0;
                    socklen_t len = sizeof err;
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                    rc = err == 0 ? 0 : -1;
                    errno = err;
                    break;
                }
                if (n > 0 && (p[1].revents & POLLIN)) {
                    // Left unread, these bytes would make every further poll return at once until
                    // the deadline. No frame is missed by reading them, as loop looks at queue_
                    // again after connecting.
                    char buf[64];
                    while (::read(wakeFds_[0], buf, sizeof buf) > 0) {
                    }
                }
            }
        }
        if (rc == 0) {
            fd_ = fd;
            break;
        }
        lastError = std::strerror(errno);
        ::close(fd);
    }
    freeaddrinfo(found);
    if (fd_ < 0) {
        dropAll("cannot connect to " + host_ + ":" + service + ": " + lastError);
        return false;
    }
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    connected_ = true;
    log("server: connected to " + host_ + ":" + service);
    return true;
}

// Forgets everything queued, partly written or awaiting a reply, without calling the callbacks.
// One frame in sending_, two in queue_ and three awaited replies are logged as 6. The socket stays
// open here; the callers' false return makes loop close it.
void TcpPortServer::dropAll(const std::string& why) {
    size_t n = sending_.size();
    sending_.clear();
    sentOfFirst_ = 0;
    {
        std::lock_guard lock(mutex_);
        n += queue_.size();
        queue_.clear();
        queuedBytes_ = queuedFrames_ = 0;
    }
    for (auto& [port, q] : waiting_)
        n += q.size();
    waiting_.clear();
    // Half a frame from this connection must not be joined to the first bytes of the next one.
    reader_.reset();
    engine::warn("server: " + why + (n ? "; " + std::to_string(n) + " message(s) dropped" : ""));
}

void TcpPortServer::deliver(FrameReader::Frame&& f) {
    auto it = waiting_.find(f.port);
    if (it == waiting_.end() || it->second.empty()) {
        ++unasked_;
        if (unasked_ <= kDropsLoggedOneByOne)
            log("server: a frame for port " + std::to_string(f.port) + " that nothing waits for was dropped");
        else if (powerOfTen(unasked_))
            log("server: " + std::to_string(unasked_) + " frames that nothing waited for dropped so far");
        return;
    }
    ReplyCallback cb = std::move(it->second.front());
    it->second.pop_front();
    // The task holds its own share of the counter, so the comparison stays valid even when this
    // object is gone by then.
    auto gen = generation_;
    uint64_t mine = *gen;
    engine::Director::getInstance()->post([cb, gen, mine, payload = std::move(f.payload)] {
        if (*gen == mine) cb(payload);
    });
}

// One call takes at most 64 reads of 16384 bytes, 1 MiB; what is left makes the next poll return
// at once. False means dropAll has run and the caller must close the socket.
bool TcpPortServer::readReplies() {
    uint8_t buf[16384];
    const auto onFrame = [this](FrameReader::Frame&& f) { deliver(std::move(f)); };
    for (int reads = 0; reads < kReadsPerWake && !stopping_; ++reads) {
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n > 0) {
            // Parsed at once: a fast server never makes the reader hold more than one frame.
            std::string error;
            if (!reader_.feed(buf, size_t(n), onFrame, error)) {
                dropAll("the server sent " + error + "; connection closed");
                return false;
            }
            continue;
        }
        if (n == 0) {
            dropAll("the server closed the connection");
            return false;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        if (errno == EINTR) continue;
        dropAll(std::string("connection lost: ") + std::strerror(errno));
        return false;
    }
    return true;
}

void TcpPortServer::run() {
    // Nothing may escape the worker thread (it would end the process): a failure closes the
    // connection and drops what waited, like any other.
    try {
        loop();
    } catch (const std::exception& e) {
        dropAll(std::string("the connection failed: ") + e.what());
    } catch (...) {
        dropAll("the connection failed");
    }
    // The members below serve the next worker as well, so each goes back to its empty state before
    // the thread ends.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        log("server: connection closed");
    }
    connected_ = false;
    waiting_.clear();
    sending_.clear();
    sentOfFirst_ = 0;
    reader_.reset();
}

bool TcpPortServer::writeQueued() {
    while (!sending_.empty()) {
        Outgoing& o = sending_.front();
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a
        // signal that would end the process.
        ssize_t n = ::send(fd_, o.frame.data() + sentOfFirst_, o.frame.size() - sentOfFirst_,
                           MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true; // the poll waits for room
        if (n <= 0) {
            dropAll(std::string("sending failed: ") + std::strerror(n < 0 ? errno : EPIPE));
            return false;
        }
        sentOfFirst_ += size_t(n);
        // The socket may take part of a frame: if 4 of 10 bytes go out, queuedBytes_ falls by 4,
        // queuedFrames_ stays, and the next send starts at byte 4.
        bool whole = sentOfFirst_ == o.frame.size();
        {
            std::lock_guard lock(mutex_);
            queuedBytes_ -= std::min(queuedBytes_, size_t(n));
            if (whole && queuedFrames_ > 0) --queuedFrames_;
        }
        if (!whole) continue;
        // Callbacks join waiting_ in the order their frames were written, which deliver relies on.
        // The reply cannot be read before this, since the same thread does the reading.
        if (o.callback) waiting_[o.port].push_back(std::move(o.callback));
        sending_.pop_front();
        sentOfFirst_ = 0;
    }
    return true;
}

// The pipe stays open and the worker keeps running, so the next queued frame makes loop connect
// again.
void TcpPortServer::closeConnection() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connected_ = false;
}

void TcpPortServer::loop() {
    // One poll waits for everything at once (a wake-up, a reply, room to write), so the worker
    // never blocks on a server that stopped reading and always sees a close.
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            for (auto& o : queue_)
                sending_.push_back(std::move(o));
            queue_.clear();
        }
        // After a failed connect dropAll has emptied sending_, so the next pass waits for a new
        // message instead of trying again at once.
        if (!sending_.empty() && fd_ < 0 && !connectSocket()) continue;
        if (fd_ >= 0 && !sending_.empty() && !writeQueued()) closeConnection();
        // POLLOUT is asked for only while something is left to write; an idle socket is nearly
        // always writable and would keep the poll from sleeping.
        short events = short(POLLIN | (sending_.empty() ? 0 : POLLOUT));
        pollfd p[2] = {{wakeFds_[0], POLLIN, 0}, {fd_, events, 0}};
        int n = poll(p, fd_ >= 0 ? 2 : 1, 1000);
        if (n <= 0) continue;
        // The pipe is emptied before queue_ is read again at the top, so a frame queued in between
        // is either taken there or wakes the next poll.
        if (p[0].revents & POLLIN) {
            char buf[64];
            while (::read(wakeFds_[0], buf, sizeof buf) > 0) {
            }
        }
        // A hang-up or an error also goes through readReplies, where recv hands over any data
        // still there and then the cause.
        if (fd_ >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR)) && !readReplies()) closeConnection();
    }
}

} // namespace native::desktop
