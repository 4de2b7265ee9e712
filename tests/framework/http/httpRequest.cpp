// The shared HTTP client over a scripted backend: answers, logged failures, and closing.
#include "src/framework/http/httpRequest.h"
#include "common/FrameworkFixture.h"

#include <functional>
#include <vector>

namespace {

/// A backend answering from a table of addresses (404 for the rest); "hold" addresses never answer
/// until released.
struct ScriptedBackend : native::HttpUtils::Backend {
    // Not owned: the list belongs to the fixture, so held answers outlive the backend that took
    // the request.
    std::vector<std::function<void()>>* held;
    explicit ScriptedBackend(std::vector<std::function<void()>>* h) : held(h) {}
    void get(const std::string& url, native::HttpUtils::SuccessCallback ok,
             native::HttpUtils::ErrorCallback error) override {
        if (url.find("/hold") != std::string::npos) {
            // The callback is captured by value because it may run after this backend is gone.
            held->push_back([ok] { ok("late"); });
            return;
        }
        if (url.find("/page") != std::string::npos) return ok("page body");
        error(404, "Not Found");
    }
    // Held answers are deliberately left alive here, so dropping them after a close is up to the
    // client.
    void close() override {}
};

class HttpRequestTest : public testing_support::FrameworkTest {
  protected:
    HttpRequestTest() {
        native::HttpUtils::setBackendFactory([this](const native::HttpUtils::Options&) {
            ++clients;
            return std::make_unique<ScriptedBackend>(&held);
        });
    }
    ~HttpRequestTest() override {
        // Closing comes first, while the list that the backend points to still exists. The factory
        // is then cleared because its lambda captures this fixture.
        httpRequest::close();
        native::HttpUtils::setBackendFactory({});
    }
    // Counts the runs of the factory, that is, how many clients were opened.
    int clients = 0;
    std::vector<std::function<void()>> held;
};

TEST_F(HttpRequestTest, AnswersReachTheCallbackAndFailuresAreLoggedThenReported) {
    DEBUG_TAG = true;
    std::vector<std::string> lines;
    setConsoleSink([&](const std::string& l) { lines.push_back(l); });
    std::string data;
    int errors = 0;
    httpRequest::request(
        "http://example.test/page", [&](const std::string& d) { data = d; }, [&] { ++errors; });
    httpRequest::request(
        "http://example.test/gone", [&](const std::string&) { data = "wrong"; }, [&] { ++errors; });
    httpRequest::request("ftp://example.test/file", {}, [&] { ++errors; });
    httpRequest::request("http://example.test/gone"); // no callbacks at all: only the log
    app.step(1);
    EXPECT_EQ(data, "page body");
    // Three of the four requests fail, but the last has no callback, hence two errors against
    // three log lines.
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(clients, 1) << "one client serves every request";
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "http access error >\n error code : 404 \n error message : Not Found");
    // The backend would have answered 404 to the ftp address; the code -1 shows that the request
    // never got that far.
    EXPECT_NE(lines[1].find("error code : -1 "), std::string::npos);
}

TEST_F(HttpRequestTest, ClosingDropsAnswersOnTheirWayAndTheNextRequestOpensAgain) {
    int answers = 0;
    httpRequest::request("http://example.test/hold", [&](const std::string&) { ++answers; });
    ASSERT_TRUE(httpRequest::isOpen());
    httpRequest::close();
    EXPECT_FALSE(httpRequest::isOpen());
    // The answer arrives after the close, and the step below gives it a chance to be delivered;
    // the count must still be 0.
    for (auto& h : held)
        h();
    app.step(1);
    EXPECT_EQ(answers, 0);
    httpRequest::request("http://example.test/page", [&](const std::string&) { ++answers; });
    app.step(1);
    EXPECT_EQ(answers, 1);
    // One client for the held request and a second one opened after the close.
    EXPECT_EQ(clients, 2);
}

} // namespace
