// The connection manager's notice handler: tells the player what happened to a server request.
#pragma once

#include <functional>

/// Receives the notices of the network layer. The game replaces the handler when it talks to a
/// server; the default one tells the player that a request timed out and how to go on.
class ConnectManager {
  public:
    /// A request got no reply in time; the socket was closed and the next request connects again.
    static constexpr int NOTICE_TIMEOUT = 111;
    using Handler = std::function<void(int code)>;

    /// Passes a notice code to the installed handler.
    static void noticehandler(int code);
    /// Installs a handler; an empty one restores the default.
    static void setNoticeHandler(Handler handler);
};
