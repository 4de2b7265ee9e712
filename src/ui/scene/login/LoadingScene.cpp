// The loading scene: images strictly one after another through the native loader, each atlas added
// once its image is in, then the animations and the sounds, then a fade to the title.
#include "src/ui/scene/login/LoadingScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "native/NoticeToolkit.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"
#include "src/framework/functions.h"
#include "src/gameInit.h"

#include <algorithm>
#include <cmath>
#include <ctime>

using namespace engine;

namespace {
// Runs the start-up load as a chain in which each step starts the next. Entering the scene sorts
// the image catalogue and requests the first image; each arrival registers its atlas and requests
// another. After the last image come the animations, then the sounds, which are driven by the
// hidden bar reaching its targets. When the sounds run out, the white screen fades and the title
// is entered. The indices are shared by the steps and count from 1 once a step has begun.
const char* const START_ATLAS = "res/images/start.plist";
const char* const LOGO = "res/images/logo.png";
constexpr float LOGO_SCALE = 0.5f;
constexpr float BAR_WIDTH = 500, BAR_HEIGHT = 47, BAR_Y = 60;
const Rect BAR_INSETS(25, 9, 34, 10);
// Images fill the bar up to 100 %, sounds run it from 70 % to 100 % again.
constexpr double SOUND_BASE = 70, SOUND_SPAN = 30;
constexpr float WAIT_BEFORE_FADE = 1.0f, FADE_TIME = 0.5f;

// This is processor time, not elapsed time, so idle waiting does not show in the logged durations.
double processorSeconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// The list is created on first use and belongs to no scene, so kept textures outlive the loading
// screen.
std::vector<TexturePtr>& keptTextures() {
    static std::vector<TexturePtr> kept;
    return kept;
}
} // namespace

ScenePtr LoadingScene::create() {
    gameInit();
    // The bar's two frames come from the start atlas.
    display::getFrameCache().addSpriteFramesWithFile(START_ATLAS);
    return std::make_shared<LoadingScene>();
}

const std::vector<TexturePtr>& LoadingScene::retainedTextures() {
    return keptTextures();
}

LoadingScene::LoadingScene() : SceneExtend("LoadingScene") {
    setName("LoadingScene");
    background = display::newLayout();
    background->setContentSize(Size(UI_VSIZE.w, UI_VSIZE.h));
    background->setPosition(Vec2(0, 0));
    background->setBackGroundColor(display::COLOR_WHITE);
    background->setBackGroundColorEnabled(true);
    // The logo fades out with the white screen.
    background->setCascadeOpacityEnabled(true);
    addChild(background);

    auto logo = display::newImage(LOGO, display::LOCAL_PATH);
    logo->setPosition(Vec2(UI_VSIZE.w / 2, UI_VSIZE.h / 2));
    logo->setScale(LOGO_SCALE);
    background->addChild(logo);

    loadingbar = display::newProgress("start_progress_bar.png", "start_progress_bg.png", 0, BAR_INSETS,
                                      BAR_INSETS, Size(BAR_WIDTH, BAR_HEIGHT));
    loadingbar->setPosition(Vec2((UI_VSIZE.w - BAR_WIDTH) / 2, BAR_Y));
    loadingbar->setPercent(0);
    loadingbar->setBorder(6, 6, 6, 7);
    addChild(loadingbar);
    loadingbar->setVisible(false);
}

void LoadingScene::onEnter() {
    loadtexture();
}

void LoadingScene::onExit() {
    native::NoticeToolkit::getInstance()->destoryAsycHandler();
}

void LoadingScene::loadtexture() {
    if (!Command) return;
    // This is a reference: the filled-in sizes and the new order go into Command's own catalogue.
    // imageStep() and imageLoaded() find entries by position, so the order must not change during
    // the load.
    auto& plists = Command->plists;
    imageCount_ = plists.size();
    imageIndex_ = 0;
    // The comparison below dereferences both sizes, so every entry needs one before sorting. An
    // unknown size counts as 4194304 and goes ahead of, say, a 1024 x 1024 image with 1048576.
    for (auto& entry : plists)
        if (!entry.size) entry.size = UNKNOWN_IMAGE_SIZE;
    // Entries of equal size keep their catalogue order.
    std::stable_sort(plists.begin(), plists.end(),
                     [](const PlistEntry& a, const PlistEntry& b) { return *a.size > *b.size; });
    ASSERT("<LoadingScene>: need <   " + std::to_string(imageCount_) + "   > count image async load.");
    loadStart_ = lastImageEnd_ = processorSeconds();
    // The toolkit keeps the handler, so it holds the scene weakly. Locking keeps the scene alive
    // during the call, and an image arriving after the scene is gone is dropped.
    std::weak_ptr<Node> self = weak_from_this();
    native::NoticeToolkit::getInstance()->setAsyncHandler([self, this](TexturePtr texture) {
        if (auto keep = self.lock()) imageLoaded(texture);
    });
    imageStep();
}

void LoadingScene::imageStep() {
    // The percentage is taken before the index moves, so it counts finished images: four images
    // give 0, 25, 50, 75 and 100. An empty catalogue goes straight to 100 without dividing by
    // zero.
    loadingbar->percentFrom(imageCount_ ? double(imageIndex_) * 100 / double(imageCount_) : 100.0);
    imageIndex_ += 1;
    auto& textures = Director::getInstance()->getTextureCache();
    if (imageIndex_ > imageCount_) {
        textures.setDefaultPixelFormat(PixelFormat::RGBA8888);
        ASSERT("<LoadingScene>: async imageload complete, cost time = " +
               numberToText(processorSeconds() - loadStart_));
        // Every frame of the animations is in the frame cache by now.
        Command->loadAnimation();
        loadSounds();
        return;
    }
    // The catalogue names no pixel format for its images, so every one loads as 32-bit RGBA.
    textures.setDefaultPixelFormat(PixelFormat::RGBA8888);
    // One request is outstanding at a time; the next is made only when imageLoaded() calls back
    // into imageStep().
    native::NoticeToolkit::getInstance()->addImageAsync(Command->plists[imageIndex_ - 1].imgurl);
}

void LoadingScene::imageLoaded(const TexturePtr& texture) {
    // Outside the range 1 to imageCount_ no image is expected, and imageIndex_ - 1 would address
    // no entry.
    if (!Command || imageIndex_ == 0 || imageIndex_ > imageCount_) return;
    const PlistEntry& entry = Command->plists[imageIndex_ - 1];
    if (!texture) {
        // A broken image costs its pictures, not the start of the game.
        ASSERT("<LoadingScene>: image load failed ,path=" + entry.imgurl, DEBUG_WARN);
    } else {
        if (entry.retain) keptTextures().push_back(texture);
        // An entry with an empty url has no atlas to register.
        if (!entry.url.empty()) display::getFrameCache().addSpriteFramesWithFile(entry.url, texture);
    }
    if (DEBUG_TAG) {
        double now = processorSeconds();
        // Cut down to whole milliseconds: 0.1239 becomes 0.123.
        double seconds = std::floor((now - lastImageEnd_) * 1000) / 1000;
        ASSERT("image load ok ,index=" + std::to_string(imageIndex_) + " ,time = " + numberToText(seconds) +
               " ,path=" + entry.imgurl + " size = " + numberToText(entry.size.value_or(UNKNOWN_IMAGE_SIZE)));
        lastImageEnd_ = now;
    }
    // This runs after a failed image too; otherwise the chain would stop there.
    imageStep();
}

void LoadingScene::loadSounds() {
    soundList_.clear();
    // The sounds are copied from a keyed collection into a list, so soundStep() can reach them by
    // index.
    for (auto& [name, sound] : Command->sounds)
        soundList_.push_back(sound);
    soundIndex_ = 0;
    // The last imageStep() has already sent the bar towards 100, and its arrival makes the first
    // soundStep() call.
    loadingbar->addLoadOverListener([this] { soundStep(); });
}

void LoadingScene::soundStep() {
    soundIndex_ += 1;
    // The call after the last sound lands here. With no sounds the first call does, so the
    // division below never sees zero.
    if (soundIndex_ > soundList_.size()) {
        background->runAction(Sequence::create(DelayTime::create(WAIT_BEFORE_FADE),
                                               FadeTo::create(FADE_TIME, 0),
                                               CallFunc::create([] { display::enterScene(NEXT_SCENE); })));
        return;
    }
    // Each new target brings the next call when the bar arrives. Three sounds give 80, 90 and 100.
    loadingbar->percentFrom(SOUND_BASE + double(soundIndex_) * SOUND_SPAN / double(soundList_.size()));
    const SoundEntry& sound = soundList_[soundIndex_ - 1];
    auto& audio = AudioEngine::getInstance();
    if (sound.loadtype == 0)
        audio.preloadMusic(sound.url);
    else
        audio.preloadEffect(sound.url);
}
