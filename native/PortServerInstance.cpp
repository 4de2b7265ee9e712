// The installed server connection, the null one that stands in while none is, and the frame layout.
#include "native/PortServerInstance.h"

#include "native/ServiceSlot.h"

namespace native {

namespace {
/// One notice for the whole run, however often the null service is made afresh.
const NullServiceNotice kNoServer{"no game server connection installed: messages to the server are dropped"};

/// Reaches no server: every message is dropped and no reply comes, as when the server is down.
class NullPortServer : public PortServerInstance {
  public:
    void send(int, int, const ByteBuffer*, ReplyCallback) override { kNoServer.notice(); }
    void closeSocket() override {}
};

ServiceSlot<PortServerInstance, NullPortServer>& serverSlot() {
    static ServiceSlot<PortServerInstance, NullPortServer> slot;
    return slot;
}
} // namespace

PortServerInstance* PortServerInstance::getInstance() {
    return serverSlot().get();
}

void PortServerInstance::setInstance(std::shared_ptr<PortServerInstance> server) {
    serverSlot().set(std::move(server));
}

std::vector<uint8_t> encodeFrame(int kind, int port, const std::vector<uint8_t>& payload) {
    uint32_t len = uint32_t(3 + payload.size());
    std::vector<uint8_t> f;
    f.reserve(4 + len);
    f.push_back(uint8_t(len >> 24));
    f.push_back(uint8_t(len >> 16));
    f.push_back(uint8_t(len >> 8));
    f.push_back(uint8_t(len));
    f.push_back(uint8_t(kind));
    f.push_back(uint8_t(port >> 8));
    f.push_back(uint8_t(port));
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

} // namespace native
