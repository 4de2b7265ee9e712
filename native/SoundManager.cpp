// The installed sound service, and the silent one that stands in while none is.
#include "native/SoundManager.h"

#include "native/ServiceSlot.h"

#include <atomic>

namespace native {

namespace {
/// One notice for the whole run, however often the null service is made afresh.
const NullServiceNotice kNoSound{"no sound service installed: nothing is played"};

/// Plays nothing; the two switches still answer what was set.
class NullSoundManager : public SoundManager {
  public:
    void playMusic(const std::string&, bool) override { kNoSound.notice(); }
    void playEffect(const std::string&) override { kNoSound.notice(); }
    void setMusicState(bool on) override { music_ = on; }
    bool getMusicState() const override { return music_; }
    void setEffectState(bool on) override { effects_ = on; }
    bool getEffectState() const override { return effects_; }

  private:
    std::atomic<bool> music_{true}, effects_{true};
};

ServiceSlot<SoundManager, NullSoundManager>& soundSlot() {
    static ServiceSlot<SoundManager, NullSoundManager> slot;
    return slot;
}
} // namespace

SoundManager* SoundManager::getInstance() {
    return soundSlot().get();
}

void SoundManager::setInstance(std::shared_ptr<SoundManager> sound) {
    soundSlot().set(std::move(sound));
}

} // namespace native
