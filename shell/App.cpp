// The pippalo application: reads the command line and runs one game session.
#include "shell/App.h"

#include "shell/GameSession.h"
#include "shell/Options.h"

#include <iostream>

namespace shell {

int runShell(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParsedOptions parsed = parseOptions(args);
    if (!parsed.ok()) {
        err << "pippalo: " << parsed.error << "\nTry 'pippalo --help' for the options.\n";
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        out << usageText();
        return 0;
    }
    if (o.version) {
        out << "pippalo " << PIPPALO_VERSION << '\n';
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // In a page the browser runs the window's frames after run() has unwound the stack, so the
    // session cannot live on it; it is deleted when a run ends here (headless, a script, a failed
    // start).
    auto* session = new GameSession(o, out, err);
    int rc = session->run();
    delete session;
    return rc;
#else
    GameSession session(o, out, err);
    return session.run();
#endif
}

} // namespace shell
