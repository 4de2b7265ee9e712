// The sound service on the engine's mixer: the switches, pausing, and silence without a device.
#include "native/desktop/SdlSoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "native/PreferenceStore.h"

namespace native::desktop {

namespace {
bool readSwitch(const char* key) {
    return PreferenceStore::getInstance()->getStringForKey(key) != "0";
}
void writeSwitch(const char* key, bool on) {
    PreferenceStore::getInstance()->setStringForKey(key, on ? "1" : "0");
}
engine::AudioEngine& audio() {
    return engine::AudioEngine::getInstance();
}
} // namespace

SdlSoundManager::SdlSoundManager(bool openDevice) {
    musicOn_ = readSwitch(MUSIC_KEY);
    effectOn_ = readSwitch(EFFECT_KEY);
    // The engine warns once when there is no device; the service then stays silent.
    device_ = openDevice && audio().openDevice();
}

SdlSoundManager::~SdlSoundManager() {
    release();
}

bool SdlSoundManager::hasDevice() const {
    return device_ && audio().isDeviceOpen();
}

void SdlSoundManager::playMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    musicLoop_ = loop;
    stopMusic();
    if (musicOn_) startMusic();
}

void SdlSoundManager::startMusic() {
    if (released_ || musicPath_.empty()) return;
    if (device_ ? !audio().playMusic(musicPath_, musicLoop_) : audio().locate(musicPath_).empty()) return;
    musicStarted_ = true;
}

void SdlSoundManager::stopMusic() {
    if (device_) audio().stopMusic();
    musicStarted_ = false;
}

bool SdlSoundManager::isMusicPlaying() const {
    if (!musicStarted_) return false;
    return device_ ? audio().isMusicPlaying() : true;
}

void SdlSoundManager::playEffect(const std::string& path) {
    if (!effectOn_ || released_) return;
    // All channels busy: the newest effect simply does not sound, as on any mixer.
    if (device_ ? audio().playEffect(path) < 0 : audio().locate(path).empty()) return;
    ++effectsStarted_;
}

void SdlSoundManager::setMusicState(bool on) {
    bool changed = on != musicOn_;
    musicOn_ = on;
    writeSwitch(MUSIC_KEY, on);
    if (!changed) return;
    if (!on)
        stopMusic();
    else if (musicLoop_)
        startMusic();
}

void SdlSoundManager::setEffectState(bool on) {
    effectOn_ = on;
    writeSwitch(EFFECT_KEY, on);
    if (!on && device_) audio().stopAllEffects();
}

void SdlSoundManager::pauseAll() {
    paused_ = true;
    if (device_) audio().pauseAll();
}

void SdlSoundManager::resumeAll() {
    paused_ = false;
    if (device_) audio().resumeAll();
}

void SdlSoundManager::release() {
    if (released_) return;
    released_ = true;
    musicStarted_ = false;
    if (!device_) return;
    device_ = false;
    // At exit the engine may be gone already, having closed the device itself.
    if (auto* engine = engine::AudioEngine::existing()) engine->end();
}

} // namespace native::desktop
