// HTTP GET through the desktop client against a loopback server: one callback per request, on the
// game thread, for answers, errors, time-outs and refused addresses.
#include "native/HttpUtils.h"

#include "common/Headless.h"
#include "native/LoopbackServer.h"
#include "native/NativeTestUtil.h"
#include "native/desktop/DesktopServices.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

using native::HttpUtils;
using native_test::LoopbackServer;
using native_test::pumpFor;
using native_test::pumpUntil;

namespace {

/// Answers by path: /hello, /missing (404), /slow (never), /redirect (to /hello), /to-file.
void httpHandler(int fd, LoopbackServer& server) {
    // Reads byte by byte up to the empty line that ends the request headers. The loop also ends
    // when the client hangs up or the server stops, and the path is then taken from whatever has
    // arrived.
    std::string req;
    char c;
    while (req.find("\r\n\r\n") == std::string::npos && server.readExactly(fd, &c, 1))
        req += c;
    size_t sp = req.find(' ');
    // The path lies between the first two spaces. In "GET /hello HTTP/1.1" they are at 3 and 10,
    // so 10 - 3 - 1 = 6 characters from 4 on give "/hello". Without a space the path is empty and
    // gets the 404.
    std::string path = sp == std::string::npos ? "" : req.substr(sp + 1, req.find(' ', sp + 1) - sp - 1);
    // Extra headers must each end in a line break, as the empty line before the body follows them
    // directly.
    auto answer = [&](const std::string& status, const std::string& headers, const std::string& body) {
        LoopbackServer::writeAll(fd, "HTTP/1.1 " + status +
                                         "\r\nContent-Length: " + std::to_string(body.size()) +
                                         "\r\nConnection: close\r\n" + headers + "\r\n" + body);
    };
    if (path == "/hello")
        answer("200 OK", "", "hello, world");
    else if (path == "/slow")
        server.waitForStop(30);
    else if (path == "/redirect")
        answer("302 Found", "Location: /hello\r\n", "");
    else if (path == "/to-file")
        answer("302 Found", "Location: file:///etc/passwd\r\n", "");
    else
        answer("404 Not Found", "", "nope");
}

/// What came back for one request.
struct Outcome {
    // Counters and not flags, so that a callback that runs twice is noticed.
    int oks = 0, errors = 0;
    std::string data;
    int code = 0;
    std::string message;
    // Goes false at the first callback on another thread and stays so, since each callback only
    // ands to it.
    bool onGameThread = true;
};

// Gives each test a headless app, a loopback server and the desktop backend. send() ties a request
// to an Outcome, and the test then pumps frames until the callbacks have run and reads the counts.
class HttpUtilsTest : public ::testing::Test {
  protected:
    // The factory is set before the test body builds a client, and the destructor removes it
    // again.
    HttpUtilsTest() { HttpUtils::setBackendFactory(native::desktop::createHttpBackend); }
    ~HttpUtilsTest() override { HttpUtils::setBackendFactory({}); }
    // The callbacks keep a reference to `o`, so it must stay in place for as long as they may run.
    // The calling thread is taken as the game thread, so this has to be called from the test's own
    // thread.
    void send(HttpUtils& client, const std::string& url, Outcome& o) {
        auto main = std::this_thread::get_id();
        client.sendGet(
            url,
            [&o, main](const std::string& data) {
                ++o.oks;
                o.data = data;
                o.onGameThread = o.onGameThread && std::this_thread::get_id() == main;
            },
            [&o, main](int code, const std::string& message) {
                ++o.errors;
                o.code = code;
                o.message = message;
                o.onGameThread = o.onGameThread && std::this_thread::get_id() == main;
            });
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.port()) + path;
    }

    testing_support::Headless app_{testing_support::Backend::Null};
    // Declared after app_, so it is destroyed first: the server stops and joins its threads while
    // the app still exists.
    LoopbackServer server_{httpHandler};
};

} // namespace

TEST_F(HttpUtilsTest, AnswersComeOnceOnTheGameThread) {
    HttpUtils client;
    Outcome plain, redirected;
    send(client, url("/hello"), plain);
    send(client, url("/redirect"), redirected);
    EXPECT_EQ(plain.oks + plain.errors, 0) << "nothing is answered inside sendGet";
    ASSERT_TRUE(pumpUntil([&] { return plain.oks + plain.errors && redirected.oks + redirected.errors; }));
    // Goes on pumping after both answers are in, so that a second callback for either request
    // would show in the counts.
    pumpFor(0.1);
    for (auto* o : {&plain, &redirected}) {
        EXPECT_EQ(o->oks, 1);
        EXPECT_EQ(o->errors, 0) << o->message;
        EXPECT_EQ(o->data, "hello, world");
        EXPECT_TRUE(o->onGameThread);
    }
}

TEST_F(HttpUtilsTest, FailuresCallTheErrorCallbackOnceWithACode) {
    struct Case {
        std::string url;
        int code;
    };
    // An HTTP error gives its own status as the code, here 404; the other failures give a constant
    // of HttpUtils. The redirect to a file address is refused just like a file address asked for
    // directly, and so are an address without a scheme and an empty one.
    const std::vector<Case> cases = {
        {url("/missing"), 404},
        {url("/slow"), HttpUtils::ERROR_TIMEOUT},
        {"http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/", HttpUtils::ERROR_CONNECT},
        {url("/to-file"), HttpUtils::ERROR_BAD_URL},
        {"ftp://127.0.0.1/file", HttpUtils::ERROR_BAD_URL},
        {"file:///etc/passwd", HttpUtils::ERROR_BAD_URL},
        {"127.0.0.1/hello", HttpUtils::ERROR_BAD_URL},
        {"", HttpUtils::ERROR_BAD_URL},
    };
    HttpUtils::Options quick;
    // Half a second is far below the 30 seconds for which /slow holds the connection, so that
    // request ends by time-out.
    quick.connectTimeout = 0.5;
    quick.totalTimeout = 0.5;
    HttpUtils client(quick);
    // Sized once up front: the callbacks hold references to the elements, and growing the vector
    // later could move them.
    std::vector<Outcome> outcomes(cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        send(client, cases[i].url, outcomes[i]);
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& o : outcomes)
            if (o.oks + o.errors == 0) return false;
        return true;
    }));
    pumpFor(0.1);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(outcomes[i].oks, 0);
        EXPECT_EQ(outcomes[i].errors, 1);
        EXPECT_EQ(outcomes[i].code, cases[i].code) << outcomes[i].message;
        EXPECT_FALSE(outcomes[i].message.empty());
        EXPECT_TRUE(outcomes[i].onGameThread);
    }
}

TEST_F(HttpUtilsTest, ManyRequestsAtOnceAllComeBack) {
    HttpUtils client;
    std::vector<Outcome> outcomes(8);
    for (auto& o : outcomes)
        send(client, url("/hello"), o);
    // Counts successes only, so a single failed request keeps the sum below 8 and the wait fails.
    ASSERT_TRUE(pumpUntil([&] {
        int n = 0;
        for (auto& o : outcomes)
            n += o.oks;
        return n == 8;
    }));
}

TEST_F(HttpUtilsTest, CloseDropsWhatIsPendingAndRefusesLaterRequests) {
    auto client = std::make_unique<HttpUtils>();
    Outcome pending, late;
    send(*client, url("/slow"), pending);
    // Waits for the server to accept the connection, so that the request is really under way when
    // close() is called.
    ASSERT_TRUE(pumpUntil([&] { return server_.connections() == 1; }));
    client->close();
    EXPECT_TRUE(client->isClosed());
    // A closed client still answers a new request, with one ERROR_CLOSED, whereas the request
    // pending at close() gets no callback at all.
    send(*client, url("/hello"), late);
    pumpFor(0.3);
    EXPECT_EQ(pending.oks + pending.errors, 0);
    EXPECT_EQ(late.oks, 0);
    EXPECT_EQ(late.errors, 1);
    EXPECT_EQ(late.code, HttpUtils::ERROR_CLOSED);

    // An answer already on its way to the game thread when the client closes is dropped too. The
    // desktop backend, wrapped, says when it has handed the answer over: from then on it is queued
    // for the game thread and not yet run, since no frame runs until the client is gone.
    auto posted = std::make_shared<std::promise<void>>();
    // Passes everything on to the real backend and sets the promise only after ok(data) has
    // returned, that is, after the answer was handed over. A promise can be set only once, so this
    // serves a single request.
    struct Announcing : HttpUtils::Backend {
        std::unique_ptr<HttpUtils::Backend> real;
        std::shared_ptr<std::promise<void>> posted;
        void get(const std::string& u, HttpUtils::SuccessCallback ok, HttpUtils::ErrorCallback err) override {
            // The lambda holds its own copy of the shared promise and not the wrapper, so it
            // doesn't depend on the wrapper still being there.
            real->get(
                u,
                [ok, p = posted](const std::string& data) {
                    ok(data);
                    p->set_value();
                },
                err);
        }
        void close() override { real->close(); }
    };
    HttpUtils::setBackendFactory([posted](const HttpUtils::Options& options) {
        auto b = std::make_unique<Announcing>();
        b->real = native::desktop::createHttpBackend(options);
        b->posted = posted;
        return b;
    });
    auto quick = std::make_unique<HttpUtils>();
    Outcome raced;
    send(*quick, url("/hello"), raced);
    ASSERT_EQ(posted->get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Destroyed without calling close() first, so the destructor alone must see to it that the
    // queued answer is dropped. The wait above ran no frame, so the answer could not get through
    // earlier.
    quick.reset();
    pumpFor(0.1);
    EXPECT_EQ(raced.oks + raced.errors, 0);
}

TEST_F(HttpUtilsTest, AnInstalledBackendServesNewClients) {
    // Answers from inside get() without any network, so the address asked for below is never
    // contacted.
    struct Canned : HttpUtils::Backend {
        void get(const std::string& u, HttpUtils::SuccessCallback ok, HttpUtils::ErrorCallback) override {
            ok("canned " + u);
        }
        void close() override {}
    };
    HttpUtils::setBackendFactory([](const HttpUtils::Options&) { return std::make_unique<Canned>(); });
    HttpUtils client;
    // The factory is changed back before the request is sent, and the canned answer still comes: a
    // client keeps the backend it was built with, and a new factory matters only to clients made
    // later.
    HttpUtils::setBackendFactory(native::desktop::createHttpBackend);
    Outcome o;
    send(client, "http://example.com/x", o);
    ASSERT_TRUE(pumpUntil([&] { return o.oks == 1; }));
    EXPECT_EQ(o.data, "canned http://example.com/x");
}
