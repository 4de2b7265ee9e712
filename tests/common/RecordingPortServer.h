// A game-server connection for tests: records every message sent and holds its reply callback until
// the test answers.
#pragma once

#include "native/PortServerInstance.h"

#include <cstdint>
#include <vector>

namespace testing_support {

/// Sends nothing anywhere; every message waits in `sent`.
class RecordingPortServer : public native::PortServerInstance {
  public:
    /// One message as handed over.
    struct Message {
        int kind = 0;
        int port = 0;
        std::vector<uint8_t> bytes;
        ReplyCallback callback;
    };
    std::vector<Message> sent;
    int closes = 0;

    void send(int kind, int port, const native::ByteBuffer* buffer, ReplyCallback callback) override {
        sent.push_back(
            Message{kind, port, buffer ? buffer->getData() : std::vector<uint8_t>{}, std::move(callback)});
    }
    void closeSocket() override {
        ++closes;
        for (auto& m : sent)
            m.callback = nullptr;
    }
    /// Answers message i with data, as the server's reply would; false when it awaits none.
    bool reply(size_t i, const std::vector<uint8_t>& data) {
        if (i >= sent.size() || !sent[i].callback) return false;
        auto cb = std::move(sent[i].callback);
        sent[i].callback = nullptr;
        cb(data);
        return true;
    }
};

} // namespace testing_support
