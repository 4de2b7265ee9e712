// Server requests over a recording socket service: message layout, waiting under the loading
// indicator, reading the reply once, notices, and server error texts.
#include "src/framework/connect/BaseConnect.h"
#include "common/FrameworkFixture.h"
#include "common/RecordingPortServer.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/LabelElement.h"
#include "src/framework/mComponent/MUILoading.h"
#include "src/framework/mComponent/ScrollScreenMsg.h"

namespace {

// Writes two known bytes and stores each reply in a list owned by the test, which must outlive the
// request.
struct EchoRequest : Class<"EchoRequest", BaseConnect> {
    std::vector<std::vector<uint8_t>>* replies;
    explicit EchoRequest(std::vector<std::vector<uint8_t>>* r) : replies(r) {
        port = 1200;
        type = 7;
    }
    void writeData(native::ByteBuffer& b) override {
        b.writeByte(0xAB);
        // Only the low byte is kept: 300 - 256 = 44, the last byte expected in the sent message.
        b.writeByte(300);
    }
    void readData(const std::vector<uint8_t>& d) override { replies->push_back(d); }
};

class BaseConnectTest : public testing_support::FrameworkTest {
  protected:
    BaseConnectTest() {
        native::PortServerInstance::setInstance(server);
        app.show(display::newScene("ConnectHost"));
        DEBUG_TAG = true;
        setConsoleSink([this](const std::string& l) { lines.push_back(l); });
    }
    // A request left unanswered may still show the indicator, so it is closed here before the
    // recording service is removed.
    ~BaseConnectTest() override {
        display::closeLoading();
        native::PortServerInstance::setInstance(nullptr);
    }
    std::shared_ptr<testing_support::RecordingPortServer> server =
        std::make_shared<testing_support::RecordingPortServer>();
    std::vector<std::vector<uint8_t>> replies;
    std::vector<std::string> lines;
};

TEST_F(BaseConnectTest, ARequestWaitsUnderTheIndicatorAndReadsItsReplyOnce) {
    auto req = std::make_shared<EchoRequest>(&replies);
    std::vector<Value> called;
    req->params = "ctx";
    req->callback = [&](const Value& p) { called.push_back(p); };
    req->connect();
    ASSERT_EQ(server->sent.size(), 1u);
    EXPECT_EQ(server->sent[0].kind, 4);
    EXPECT_EQ(server->sent[0].port, 1200);
    // The type comes first, 7, followed by what writeData wrote: 0xAB and the shortened 300.
    EXPECT_EQ(server->sent[0].bytes, (std::vector<uint8_t>{7, 0xAB, 44}));
    EXPECT_NE(MUILoading::current(), nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"<EchoRequest> had send,port:1200,type:7"}));

    ASSERT_TRUE(server->reply(0, {1, 2}));
    EXPECT_EQ(replies, (std::vector<std::vector<uint8_t>>{{1, 2}}));
    EXPECT_EQ(called, (std::vector<Value>{"ctx"}));
    EXPECT_EQ(MUILoading::current(), nullptr);
    // Callback and parameters are dropped once used, so sending the same request again cannot call
    // the old callback a second time.
    EXPECT_EQ(req->callback, nullptr);
    EXPECT_TRUE(req->params.is_null());
    EXPECT_EQ(lines.back(), "<EchoRequest> had receive server call back,port:1200,type:7");

    req->connect(); // nothing set again: the reply is read, nobody is called
    ASSERT_TRUE(server->reply(1, {3}));
    EXPECT_EQ(called.size(), 1u);
    EXPECT_EQ(replies.size(), 2u);
}

TEST_F(BaseConnectTest, AForgottenRequestStillReadsItsReply) {
    // The only outside reference ends with this statement, so the waiting call itself must keep
    // the request alive until the reply is read.
    std::make_shared<EchoRequest>(&replies)->connect();
    ASSERT_TRUE(server->reply(0, {9}));
    EXPECT_EQ(replies.size(), 1u);

    EchoRequest unowned(&replies); // not shared: refused, nothing sent
    unowned.connect();
    EXPECT_EQ(server->sent.size(), 1u);
    EXPECT_EQ(MUILoading::current(), nullptr);
}

TEST_F(BaseConnectTest, NoticesAndQuietRequestsShowNoIndicator) {
    auto notice = std::make_shared<BaseConnect>();
    notice->port = 5;
    notice->isnotice = true;
    // Fails the test if it is ever called. A notice drops its callback when sent and hands none to
    // the socket service.
    notice->callback = [](const Value&) { ADD_FAILURE() << "a notice has no reply"; };
    notice->connect();
    ASSERT_EQ(server->sent.size(), 1u);
    EXPECT_EQ(server->sent[0].callback, nullptr);
    // No type was set and the base class writes no data, so the message is empty and the log shows
    // the type as null.
    EXPECT_TRUE(server->sent[0].bytes.empty());
    EXPECT_EQ(notice->callback, nullptr);
    EXPECT_EQ(lines.back(), "<BaseConnect> not callback access had send,port:5,type:null");

    auto quiet = std::make_shared<EchoRequest>(&replies);
    quiet->notShowLoading = true;
    quiet->connect();
    EXPECT_EQ(MUILoading::current(), nullptr);
    // The notice was message 0, so the quiet request is message 1. An empty reply is accepted too.
    EXPECT_TRUE(server->reply(1, {}));

    auto nowhere = std::make_shared<BaseConnect>(); // no port: refused
    nowhere->connect();
    // Still the notice and the quiet request only: without a port nothing is sent.
    EXPECT_EQ(server->sent.size(), 2u);
}

TEST_F(BaseConnectTest, ServerErrorCodesShowTheirText) {
    services->texts[BaseConnect::TIPS_BASE + 3] = "server busy";
    auto req = std::make_shared<EchoRequest>(&replies);
    req->showTips(3);
    ASSERT_EQ(ScrollScreenMsg::holders().size(), 1u);
    std::optional<std::string> shown;
    for (const auto& c : ScrollScreenMsg::holders()[0]->uilayout->getChildren())
        if (auto label = std::dynamic_pointer_cast<LabelElement>(c)) shown = label->_text;
    EXPECT_EQ(shown, "server busy");
}

} // namespace
