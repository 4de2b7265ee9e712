// The socket service of a page: a page cannot open the game server's TCP socket.
#pragma once

#include "native/PortServerInstance.h"

namespace native::web {

/// Answers nothing, and says once on the console why.
class WebPortServer : public PortServerInstance {
  public:
    void send(int kind, int port, const ByteBuffer* buffer, ReplyCallback callback) override;
    void closeSocket() override {}

  private:
    bool told_ = false;
};

} // namespace native::web
