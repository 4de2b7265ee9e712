// The socket service against a loopback game server: frames on the wire, replies to their callbacks
// on the game thread, messages without reply, and the failure paths.
#include "native/desktop/TcpPortServer.h"

#include "common/Headless.h"
#include "native/LoopbackServer.h"
#include "native/NativeLog.h"
#include "native/NativeTestUtil.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

using native::ByteBuffer;
using native::desktop::TcpPortServer;
using native_test::LoopbackServer;
using native_test::pumpFor;
using native_test::pumpUntil;

namespace {

using Bytes = std::vector<uint8_t>;

/// A game server: port 1 answers the payload reversed, port 2 never answers, port 3 answers with a
/// broken frame, port 4 answers twice, port 5 floods 100,000 tiny frames nothing asked for and then
/// answers, port 6 does the same with 64 frames of 1 MiB. Every frame received is recorded.
class GameServer {
  public:
    // One message as it came off the wire, with the length field already stripped. Kind is one
    // byte and port two, so both fit an int without sign trouble.
    struct Frame {
        int kind, port;
        Bytes payload;
    };
    // The handler serves one connection until a read fails, which is how a client that closes its
    // socket ends the loop.
    GameServer()
        : server_([this](int fd, LoopbackServer& s) {
              for (;;) {
                  uint8_t head[7];
                  if (!s.readExactly(fd, head, 7)) return;
                  // The length is big-endian and counts the kind byte, the two port bytes and the
                  // payload, but not its own four bytes. A length of 5 therefore means 2 payload
                  // bytes, hence the len - 3 below.
                  uint32_t len =
                      uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
                  Frame f{head[4], int(head[5]) << 8 | head[6], Bytes(len - 3)};
                  // A length of exactly 3 is a message with an empty payload, so there is nothing
                  // more to read.
                  if (len > 3 && !s.readExactly(fd, f.payload.data(), len - 3)) return;
                  {
                      // The frame is recorded before the answer is written, so a test that has
                      // seen a reply can count on finding its message in frames().
                      std::lock_guard lock(m_);
                      frames_.push_back(f);
                  }
                  Bytes reply(f.payload.rbegin(), f.payload.rend());
                  auto frame = native::encodeFrame(f.kind, f.port, reply);
                  std::string wire(frame.begin(), frame.end());
                  // Port 2 matches no branch, which is what leaves its sender waiting. The broken
                  // frame needs the explicit size 5 because its text begins with zero bytes; it
                  // claims a length of 1, less than the 3 that kind and port take.
                  if (f.port == 1)
                      LoopbackServer::writeAll(fd, wire);
                  else if (f.port == 3)
                      LoopbackServer::writeAll(fd, std::string("\0\0\0\1\4", 5));
                  else if (f.port == 4)
                      LoopbackServer::writeAll(fd, wire + wire);
                  else if (f.port == 5 || f.port == 6) {
                      // The flood uses port 9, which no test sends to, so no callback can be
                      // waiting for it. With 1 payload byte a frame is 8 bytes, making 800,000
                      // bytes for port 5.
                      auto one = native::encodeFrame(4, 9, Bytes(f.port == 5 ? 1 : 1 << 20, 7));
                      std::string flood;
                      for (int i = 0; i < (f.port == 5 ? 100000 : 64); ++i)
                          flood.append(one.begin(), one.end());
                      // The real answer goes last, so the client has to get through the whole
                      // flood to reach it.
                      LoopbackServer::writeAll(fd, flood + wire);
                  }
              }
          }) {}
    int port() const { return server_.port(); }
    int connections() const { return server_.connections(); }
    // Returns a copy made under the lock, so a test can inspect it while the handler adds more.
    std::vector<Frame> frames() {
        std::lock_guard lock(m_);
        return frames_;
    }

  private:
    // The server is declared after the mutex and the list because its handler uses both: members
    // are built in this order and destroyed in reverse.
    std::mutex m_;
    std::vector<Frame> frames_;
    LoopbackServer server_;
};

// Sends with kind 4 and collects each reply in the given vector; a null vector makes it a message
// without reply. The callback keeps the bare pointer, so the vector must live as long as replies
// can still come.
void send(TcpPortServer& c, int port, const Bytes& payload, std::vector<Bytes>* replies) {
    ByteBuffer* b = ByteBuffer::create();
    b->writeBytes(payload.data(), payload.size());
    auto main = std::this_thread::get_id();
    if (replies)
        c.send(4, port, b, [replies, main](const Bytes& data) {
            // The thread that called send is taken as the game thread, and a callback on another
            // one fails the test.
            EXPECT_EQ(std::this_thread::get_id(), main);
            replies->push_back(data);
        });
    else
        c.send(4, port, b, nullptr);
    b->release();
}

// Each test makes its client as a local, so the client is gone before the server and the app here
// are torn down.
class TcpPortServerTest : public ::testing::Test {
  protected:
    testing_support::Headless app_{testing_support::Backend::Null};
    native_test::Warnings warnings_;
    GameServer server_;
};

} // namespace

TEST(ByteBuffer, KeepsTheLowByteOfEachWrite) {
    ByteBuffer* b = ByteBuffer::create();
    // 256 is 0x100 and leaves 0, 300 is 0x12C and leaves 44, and -1 leaves 255.
    for (int v : {0, 7, 255, 256, 300, -1})
        b->writeByte(v);
    EXPECT_EQ(b->getData(), (Bytes{0, 7, 255, 0, 44, 255}));
    // With a second reference held, the first release must leave the buffer readable; the last one
    // gives it up.
    b->retain();
    b->release();
    EXPECT_EQ(b->size(), 6u);
    b->release();
}

TEST(PortServerFrame, LengthKindPortPayload) {
    // The length 5 is 1 for the kind, 2 for the port and 2 for the payload; the port goes high
    // byte first.
    EXPECT_EQ(native::encodeFrame(4, 0x1234, {9, 8}), (Bytes{0, 0, 0, 5, 4, 0x12, 0x34, 9, 8}));
    EXPECT_EQ(native::encodeFrame(4, 7, {}), (Bytes{0, 0, 0, 3, 4, 0, 7}));
}

TEST_F(TcpPortServerTest, RepliesReachTheirCallbacksInOrder) {
    TcpPortServer client("127.0.0.1", server_.port());
    std::vector<Bytes> replies;
    send(client, 2, {42}, nullptr); // a message without reply first
    send(client, 1, {1, 2, 3}, &replies);
    send(client, 1, {4}, &replies);
    send(client, 1, {}, &replies);
    // Callbacks run while the loop is pumped, not inside send, so nothing can have arrived yet.
    EXPECT_TRUE(replies.empty());
    ASSERT_TRUE(pumpUntil([&] { return replies.size() == 3; }));
    EXPECT_EQ(replies, (std::vector<Bytes>{{3, 2, 1}, {4}, {}}));
    EXPECT_TRUE(client.isConnected());
    auto frames = server_.frames();
    // All four messages, including the unanswered one, must have gone out in order over a single
    // connection.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].kind, 4);
    EXPECT_EQ(frames[0].port, 2);
    EXPECT_EQ(frames[0].payload, Bytes{42});
    EXPECT_EQ(server_.connections(), 1);
}

TEST_F(TcpPortServerTest, AnUnreachableServerIsLoggedAndNoCallbackComes) {
    TcpPortServer client("127.0.0.1", LoopbackServer::closedPort(), 1.0);
    std::vector<Bytes> replies;
    send(client, 1, {1}, &replies);
    ASSERT_TRUE(pumpUntil([&] { return warnings_.count("cannot connect") == 1; }));
    // Gives a wrongly issued callback time to show up before the check that none did.
    pumpFor(0.1);
    EXPECT_TRUE(replies.empty());
    EXPECT_NE(warnings_.lines().back().find("1 message(s) dropped"), std::string::npos);
}

TEST_F(TcpPortServerTest, CloseSocketDropsAwaitedRepliesAndTheNextSendReconnects) {
    TcpPortServer client("127.0.0.1", server_.port());
    std::vector<Bytes> replies;
    send(client, 2, {1}, &replies); // the server never answers port 2
    // Waits until the message has reached the server, so that the close really happens with a
    // reply outstanding.
    ASSERT_TRUE(pumpUntil([&] { return server_.frames().size() == 1; }));
    client.closeSocket();
    EXPECT_FALSE(client.isConnected());
    send(client, 1, {5, 6}, &replies);
    // The size can reach 1 only through the second send, and the reversed {5, 6} proves that it
    // was not the abandoned callback.
    ASSERT_TRUE(pumpUntil([&] { return replies.size() == 1; }));
    EXPECT_EQ(replies[0], (Bytes{6, 5}));
    EXPECT_EQ(server_.connections(), 2);
}

TEST_F(TcpPortServerTest, UnaskedAndBrokenFramesFromTheServerAreHandledSafely) {
    TcpPortServer client("127.0.0.1", server_.port());
    std::vector<Bytes> replies;
    send(client, 4, {7}, &replies); // answered twice: the second answer waits for nothing
    ASSERT_TRUE(pumpUntil([&] { return replies.size() == 1; }));
    // Time for the second answer to arrive; the callback was used up by the first and must not run
    // again.
    pumpFor(0.1);
    EXPECT_EQ(replies.size(), 1u);

    send(client, 3, {1}, &replies); // answered with a frame too short to be one
    ASSERT_TRUE(pumpUntil([&] { return warnings_.count("malformed frame") == 1; }));
    EXPECT_EQ(replies.size(), 1u);
    // The broken frame costs the connection, so this send opens the second one counted below. The
    // callback of the port 3 message never runs.
    send(client, 1, {9}, &replies);
    ASSERT_TRUE(pumpUntil([&] { return replies.size() == 2; }));
    EXPECT_EQ(server_.connections(), 2);
}

TEST_F(TcpPortServerTest, KindAndPortOutOfRangeSendNothing) {
    TcpPortServer client("127.0.0.1", server_.port());
    std::vector<Bytes> replies;
    ByteBuffer* b = ByteBuffer::create();
    // The kind has one byte, so 256 is one too many; the port has two, so 70000 and -1 both fall
    // outside 0 to 65535.
    client.send(256, 1, b, nullptr);
    client.send(4, 70000, b, nullptr);
    client.send(4, -1, b, nullptr);
    b->release();
    // Checked before any pumping, so the refusal must be logged within send itself.
    EXPECT_EQ(warnings_.count("does not fit a frame"), 3);
    pumpFor(0.1);
    EXPECT_EQ(server_.connections(), 0);
}

// A flood of frames nothing asked for is read frame by frame (never held whole) and logged in a few
// lines; the answer behind it still arrives.
TEST_F(TcpPortServerTest, AFloodOfUnaskedFramesIsLoggedInAFewLinesAndTheReplyStillComes) {
    std::vector<std::string> logged;
    std::mutex m;
    native::setLogSink([&](const std::string& line) {
        // Lines may be logged off the game thread, so the list is guarded.
        std::lock_guard lock(m);
        logged.push_back(line);
    });
    {
        TcpPortServer client("127.0.0.1", server_.port());
        std::vector<Bytes> replies;
        send(client, 5, {1, 2}, &replies);
        ASSERT_TRUE(pumpUntil([&] { return replies.size() == 1; }));
        EXPECT_EQ(replies[0], (Bytes{2, 1}));
        send(client, 6, {3, 4}, &replies);
        ASSERT_TRUE(pumpUntil([&] { return replies.size() == 2; }));
        EXPECT_EQ(replies[1], (Bytes{4, 3}));
    }
    // The sink refers to locals of this test and must be removed before they go. The client has
    // already ended with the block above, so the list is read below without the lock.
    native::setLogSink({});
    int drops = 0;
    bool summary = false;
    for (auto& l : logged) {
        if (l.find("nothing waits for was dropped") != std::string::npos) ++drops;
        if (l.find("100000 frames that nothing waited for dropped so far") != std::string::npos)
            summary = true;
    }
    // The two floods bring 100,064 unasked frames in all, yet just five lines may report a drop
    // this way.
    EXPECT_EQ(drops, 5);
    EXPECT_TRUE(summary);
    EXPECT_LT(logged.size(), 20u);
}

namespace {
/// Runs `fn` on a thread and waits for it; a call that hangs ends the test run (it cannot be undone).
void returnsWithin(double seconds, const char* what, const std::function<void()>& fn) {
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    std::thread t([done, fn] {
        fn();
        done->set_value();
    });
    if (finished.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not return within %g s\n", what, seconds);
        std::abort();
    }
    t.join();
}
} // namespace

// A server that accepts and never reads: once more is queued than the socket buffers hold, closing
// and destroying the client still return, and what the send queue cannot take is dropped with a
// warning (a few lines, however many).
TEST(TcpPortServerStalledPeer, CloseReturnsAndTheSendQueueIsBounded) {
    testing_support::Headless app{testing_support::Backend::Null};
    native_test::Warnings warnings;
    std::atomic<int> unread{0};
    LoopbackServer server([&](int fd, LoopbackServer& s) {
        while (!s.waitForStop(0.01)) {
            int n = 0;
            ioctl(fd, FIONREAD, &n);
            unread = n;
        }
    });
    auto client = std::make_unique<TcpPortServer>("127.0.0.1", server.port());
    const Bytes mib(1 << 20, 7);
    // 128 MiB: more than the loopback buffers and the queue's bound together.
    for (int i = 0; i < 128; ++i)
        send(*client, 2, mib, nullptr);
    EXPECT_EQ(warnings.count("the send queue is full"), 5);
    EXPECT_GE(warnings.count("messages dropped so far because the send queue was full"), 1);
    EXPECT_LT(warnings.lines().size(), 10u);
    // The worker is writing (the server has bytes it does not read) when the game closes.
    ASSERT_TRUE(pumpUntil([&] { return unread > 0; }));
    pumpFor(0.1);
    returnsWithin(5, "closeSocket()", [&] { client->closeSocket(); });
    EXPECT_FALSE(client->isConnected());

    // Again, ended by the destructor this time.
    for (int i = 0; i < 64; ++i)
        send(*client, 2, mib, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return server.connections() == 2 && client->isConnected(); }));
    pumpFor(0.1);
    returnsWithin(5, "~TcpPortServer()", [&] { client.reset(); });
}
