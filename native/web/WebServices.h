// The browser's implementations of the native services, made from the process's settings.
#pragma once

namespace native::web {

/// Installs every service of a page: the SQLite store on the page's saved folder (synced to the
/// browser's storage after every change), SDL sound through Web Audio, the store front of the desktop,
/// addresses opened in a new tab, sharing through the Web Share API, Fetch for HTTP, and a socket
/// service that says once that a page has none.
void installWebServices();
/// Stops sound and flushes and closes the store (syncing it); safe to call more than once.
void releaseWebServices();
/// Releases the services and puts the null services back in their place.
void uninstallWebServices();

} // namespace native::web
