// The request is dropped as the null service drops it; only the first one is logged.
#include "native/web/WebPortServer.h"

#include "native/NativeLog.h"

namespace native::web {

void WebPortServer::send(int kind, int port, const ByteBuffer*, ReplyCallback) {
    if (told_) return;
    told_ = true;
    log("socket service: a web page cannot reach the game server (request " + std::to_string(kind) +
        " to port " + std::to_string(port) + " and any later ones are dropped)");
}

} // namespace native::web
