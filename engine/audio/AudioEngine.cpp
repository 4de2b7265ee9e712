// SDL_mixer behind a small cache: lazy device, one warning per bad file.
#include "engine/audio/AudioEngine.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Plays music and sound effects through SDL_mixer. Both play calls go through their preload, which
// looks in the cache, finds the file, opens the device on first need and decodes, then keeps the
// result by path. A bad path is remembered in failed_ and a bad device in deviceFailed_, so
// neither is tried again until end resets them. Calls that control playback do nothing while the
// device is closed.
int mixVolume(float v) {
    // Rounds to the nearest mixer step, out of 128: 0.7 gives 89.6, so 90.
    return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
} // namespace

namespace {
AudioEngine* g_existing = nullptr;
} // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine a;
    return a;
}

// Null before the first getInstance and after destruction, so callers can reach the engine without
// creating it.
AudioEngine* AudioEngine::existing() {
    return g_existing;
}

AudioEngine::AudioEngine() {
    g_existing = this;
}

AudioEngine::~AudioEngine() {
    end();
    g_existing = nullptr;
}

bool AudioEngine::openDevice() {
    if (open_) return true;
    if (deviceFailed_) return false;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // SDL's silent driver needs a thread of its own; where there are none (the headless game under
    // node) nothing is heard anyway.
    if (const char* driver = SDL_getenv("SDL_AUDIODRIVER"); driver && SDL_strcmp(driver, "dummy") == 0) {
        deviceFailed_ = true;
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warn(std::string("audio: no sound system, playing silently: ") + SDL_GetError());
        deviceFailed_ = true;
        return false;
    }
    // Missing decoders only matter for files that need them; those warn when they fail to load.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        warn(std::string("audio: cannot open the sound device, playing silently: ") + Mix_GetError());
        // open_ is still false here, so end would not undo these steps; they are undone on the
        // spot.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceFailed_ = true;
        return false;
    }
    Mix_AllocateChannels(16);
    // Volumes set while the device was closed were just stored; they take effect here.
    Mix_VolumeMusic(mixVolume(musicVolume_));
    Mix_Volume(-1, mixVolume(effectsVolume_));
    open_ = true;
    return true;
}

// Returns an empty string for a path that failed before, without a second warning.
std::string AudioEngine::locate(const std::string& path) {
    if (failed_.count(path)) return "";
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        warn("audio: sound file \"" + path + "\" not found");
        failed_.insert(path);
    }
    return full;
}

bool AudioEngine::preloadMusic(const std::string& path) {
    if (music_.count(path)) return true;
    std::string full = locate(path);
    // A device failure does not put the path in failed_, since the file itself may be fine.
    if (full.empty() || !openDevice()) return false;
    // Counts attempts, so a file that fails to decode is included.
    ++decodes_;
    Mix_Music* m = Mix_LoadMUS(full.c_str());
    if (!m) {
        warn("audio: cannot decode music \"" + path + "\": " + Mix_GetError());
        failed_.insert(path);
        return false;
    }
    music_[path] = m;
    return true;
}

bool AudioEngine::preloadEffect(const std::string& path) {
    if (effects_.count(path)) return true;
    std::string full = locate(path);
    if (full.empty() || !openDevice()) return false;
    ++decodes_;
    Mix_Chunk* c = Mix_LoadWAV(full.c_str());
    if (!c) {
        warn("audio: cannot decode sound effect \"" + path + "\": " + Mix_GetError());
        failed_.insert(path);
        return false;
    }
    effects_[path] = c;
    return true;
}

bool AudioEngine::playMusic(const std::string& path, bool loop) {
    if (!preloadMusic(path)) return false;
    // For music 1 means play once; for channels in playEffect the count is of extra repeats, so
    // there once is 0.
    if (Mix_PlayMusic(music_[path], loop ? -1 : 1) != 0) {
        warn("audio: cannot play music \"" + path + "\": " + Mix_GetError());
        return false;
    }
    currentMusic_ = path;
    return true;
}

void AudioEngine::stopMusic() {
    if (open_) Mix_HaltMusic();
    currentMusic_.clear();
}

void AudioEngine::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void AudioEngine::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

bool AudioEngine::isMusicPlaying() const {
    return open_ && Mix_PlayingMusic();
}

// Returns the channel, for use with stopEffect, or -1 when the effect cannot be loaded or played.
int AudioEngine::playEffect(const std::string& path, bool loop) {
    if (!preloadEffect(path)) return -1;
    // Every channel busy is normal in a busy scene: the effect is simply dropped.
    return Mix_PlayChannel(-1, effects_[path], loop ? -1 : 0);
}

void AudioEngine::stopEffect(int channel) {
    // The mixer takes -1 as every channel, so a failed playEffect result passed here must be
    // ignored, or it would silence all effects.
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

void AudioEngine::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void AudioEngine::unloadEffect(const std::string& path) {
    auto it = effects_.find(path);
    if (it == effects_.end()) return;
    // An argument of -1 changes nothing and returns the current channel count.
    int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels; ++i)
        if (Mix_GetChunk(i) == it->second) Mix_HaltChannel(i);
    Mix_FreeChunk(it->second);
    effects_.erase(it);
}

void AudioEngine::setMusicVolume(float v) {
    // NaN and infinity keep the old volume; clamp would let NaN through to the rounding in
    // mixVolume.
    musicVolume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : musicVolume_;
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

void AudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : effectsVolume_;
    if (open_) Mix_Volume(-1, mixVolume(effectsVolume_));
}

void AudioEngine::pauseAll() {
    if (!open_) return;
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void AudioEngine::resumeAll() {
    if (!open_) return;
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

// Order matters: playback halts first, then the decoded sounds are freed while the mixer is still
// open, and the device closes last. The volumes are kept, and a later preload or play opens the
// device again.
void AudioEngine::end() {
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    for (auto& [p, m] : music_)
        Mix_FreeMusic(m);
    for (auto& [p, c] : effects_)
        Mix_FreeChunk(c);
    music_.clear();
    effects_.clear();
    // Paths that failed get a fresh try, and a fresh warning, after this.
    failed_.clear();
    currentMusic_.clear();
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    open_ = false;
    deviceFailed_ = false;
}

} // namespace engine
