// The base of request messages to the game server over the native socket service: the loading
// indicator while a reply is awaited, and the server's error texts as scrolling messages.
#pragma once

#include "native/ByteBuffer.h"
#include "src/framework/ClassBase.h"
#include "src/framework/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// A request to the game server. Subclasses set the fields in their constructor and fill in
/// writeData and readData; objects are held in a std::shared_ptr (the awaited reply keeps its
/// request alive).
class BaseConnect : public Class<"BaseConnect">, public std::enable_shared_from_this<BaseConnect> {
  public:
    /// The message kind handed to the socket service.
    static constexpr int KIND = 4;
    /// The base of the text ids of server error texts.
    static constexpr int TIPS_BASE = 50000;

    /// The server function the request addresses.
    std::optional<int> port;
    /// When set, a one-byte sub-type written first in the message.
    std::optional<int> type;
    /// What the callback is called with.
    Value params;
    /// Called with params after the reply has been read.
    std::function<void(const Value& params)> callback;
    /// No loading indicator while waiting.
    bool notShowLoading = false;
    /// The base of the text ids of server error texts.
    int tips = TIPS_BASE;
    /// A notice: sent without waiting for a reply and without loading indicator.
    bool isnotice = false;

    /// Appends the request body; the base writes nothing.
    virtual void writeData(native::ByteBuffer& buffer);
    /// Reads the reply; the base does nothing.
    virtual void readData(const std::vector<uint8_t>& data);
    /// Calls callback with params, if a callback is set.
    void callFun();
    /// Shows the localised server error text of id tips + result as a scrolling message.
    void showTips(int result);
    /// Sends the request (once; a reply clears callback and params).
    void connect();

  private:
    std::string typeText() const;
};
