// The native services of the platform the shell was built for: the desktop's, or a web page's.
#pragma once

namespace shell {

/// Installs every service of this build's platform according to native::settings().
void installPlatformServices();
/// Releases the services and puts the null services back.
void uninstallPlatformServices();

} // namespace shell
