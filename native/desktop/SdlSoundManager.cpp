// SDL_mixer playback. Effects are decoded once and kept; music streams from its file.
#include "native/desktop/SdlSoundManager.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "native/PreferenceStore.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace native::desktop {

namespace {
bool readSwitch(const char* key) {
    return PreferenceStore::getInstance()->getStringForKey(key) != "0";
}
void writeSwitch(const char* key, bool on) {
    PreferenceStore::getInstance()->setStringForKey(key, on ? "1" : "0");
}
} // namespace

SdlSoundManager::SdlSoundManager(bool openDevice) {
    musicOn_ = readSwitch(MUSIC_KEY);
    effectOn_ = readSwitch(EFFECT_KEY);
    if (!openDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::warn(std::string("no audio device, the game is silent: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::warn(std::string("no audio device, the game is silent: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    device_ = true;
}

SdlSoundManager::~SdlSoundManager() {
    release();
}

void SdlSoundManager::warnOnce(const std::string& path, const std::string& why) {
    if (warned_.insert(path).second) engine::warn("sound " + path + ": " + why);
}

std::string SdlSoundManager::resolve(const std::string& path) {
    std::string full = engine::FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) warnOnce(path, "file not found");
    return full;
}

void SdlSoundManager::playMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    musicLoop_ = loop;
    stopMusic();
    if (musicOn_) startMusic();
}

void SdlSoundManager::startMusic() {
    if (released_ || musicPath_.empty()) return;
    std::string full = resolve(musicPath_);
    if (full.empty()) return;
    if (device_) {
        if (loadedMusic_ != full) {
            if (music_) Mix_FreeMusic(music_);
            music_ = Mix_LoadMUS(full.c_str());
            loadedMusic_ = music_ ? full : std::string();
        }
        if (!music_) {
            warnOnce(musicPath_, std::string("cannot be played: ") + Mix_GetError());
            return;
        }
        if (Mix_PlayMusic(music_, musicLoop_ ? -1 : 1) != 0) {
            warnOnce(musicPath_, std::string("cannot be played: ") + Mix_GetError());
            return;
        }
    }
    musicStarted_ = true;
}

void SdlSoundManager::stopMusic() {
    if (device_) Mix_HaltMusic();
    musicStarted_ = false;
}

bool SdlSoundManager::isMusicPlaying() const {
    if (!musicStarted_) return false;
    return device_ ? Mix_PlayingMusic() != 0 : true;
}

void SdlSoundManager::playEffect(const std::string& path) {
    if (!effectOn_ || released_) return;
    std::string full = resolve(path);
    if (full.empty()) return;
    if (device_) {
        Mix_Chunk*& chunk = chunks_[full];
        if (!chunk) chunk = Mix_LoadWAV(full.c_str());
        if (!chunk) {
            chunks_.erase(full);
            warnOnce(path, std::string("cannot be played: ") + Mix_GetError());
            return;
        }
        // All channels busy: the newest effect simply does not sound, as on any mixer.
        if (Mix_PlayChannel(-1, chunk, 0) < 0) return;
    }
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
    if (!on && device_) Mix_HaltChannel(-1);
}

void SdlSoundManager::pauseAll() {
    paused_ = true;
    if (!device_) return;
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void SdlSoundManager::resumeAll() {
    paused_ = false;
    if (!device_) return;
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

void SdlSoundManager::release() {
    if (released_) return;
    released_ = true;
    musicStarted_ = false;
    if (!device_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    for (auto& [path, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = false;
}

} // namespace native::desktop
