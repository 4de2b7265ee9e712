// Which platform the engine runs on.
#pragma once

namespace engine {

/// The platforms the game knows about.
enum class Platform { Android, IOS, Windows, Linux };

/// The platform of this build (a build setting; tests may override it).
Platform getTargetPlatform();
/// Overrides the answer (tests of platform dispatch).
void setTargetPlatformOverride(Platform p);
void clearTargetPlatformOverride();

} // namespace engine
