// The desktop implementations of the native services, made from the process's settings.
#pragma once

#include "native/HttpUtils.h"

#include <memory>

namespace native {
class PreferenceStore;
class SoundManager;
class Cashier;
class NoticeToolkit;
class PortServerInstance;
} // namespace native

namespace native::desktop {

/// The SQLite store in the data folder ("prefs.sqlite").
std::shared_ptr<PreferenceStore> createDefaultPreferenceStore();
/// SDL_mixer sound; no audio device is opened in a headless run.
std::shared_ptr<SoundManager> createDefaultSoundManager();
/// The desktop shell services (the sandbox store when the settings ask for it).
std::shared_ptr<Cashier> createDefaultCashier();
std::shared_ptr<NoticeToolkit> createDefaultNoticeToolkit();
/// The libcurl backend of HttpUtils.
std::unique_ptr<HttpUtils::Backend> createHttpBackend(const HttpUtils::Options& options);
/// The TCP client to the server of the settings.
std::shared_ptr<PortServerInstance> createDefaultPortServer();

/// Installs every desktop service according to settings() (only the shell does: first the store, then
/// sound, which reads its switches from the store, then the rest and the HTTP backend).
void installDesktopServices();
/// Stops and closes audio and flushes and closes the store; safe to call more than once.
void releaseDesktopServices();
/// Releases the desktop services and puts the null services back in their place.
void uninstallDesktopServices();

} // namespace native::desktop
