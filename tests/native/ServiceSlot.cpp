// With no service installed, every native interface answers through a null service: nothing reaches
// a device or the user's folders, waiting callers still get their answer, and each says so once.
#include "native/ServiceSlot.h"

#include "common/Headless.h"
#include "native/ByteBuffer.h"
#include "native/Cashier.h"
#include "native/HttpUtils.h"
#include "native/NativeTestUtil.h"
#include "native/NoticeToolkit.h"
#include "native/PortServerInstance.h"
#include "native/PreferenceStore.h"
#include "native/SoundManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

/// Points HOME and the XDG data folder at a fresh folder while it lives.
class HomeAt {
  public:
    // The old values are read in the initializers, before the body overwrites the variables.
    explicit HomeAt(const std::string& dir) : oldHome_(get("HOME")), oldData_(get("XDG_DATA_HOME")) {
        setenv("HOME", dir.c_str(), 1);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~HomeAt() {
        restore("HOME", oldHome_);
        restore("XDG_DATA_HOME", oldData_);
    }

  private:
    // The value is copied because a later `setenv` may invalidate the pointer from `getenv`. An
    // unset variable gives nullopt, which keeps it apart from one that is set but empty.
    static std::optional<std::string> get(const char* n) {
        const char* v = std::getenv(n);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    // A variable that was unset before is removed again, not left behind as an empty string.
    static void restore(const char* n, const std::optional<std::string>& v) {
        if (v)
            setenv(n, v->c_str(), 1);
        else
            unsetenv(n);
    }
    std::optional<std::string> oldHome_, oldData_;
};

} // namespace

TEST(ServiceSlot, UninstalledServicesAreNullOnesThatTouchNothingAndAnswerWhatIsAwaited) {
    // Declared before `at`, so it is destroyed after it: the environment is restored first and the
    // folder removed afterwards.
    native_test::TempDir home;
    HomeAt at(home.path());
    testing_support::Headless app(testing_support::Backend::Null);
    native_test::Warnings warnings;
    // The second round drops the services again after they have been used. It also gives a warning
    // that is repeated on each use the chance to be counted twice.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Dropping an installed service goes back to a null one as well.
        native::SoundManager::setInstance(nullptr);
        native::PreferenceStore::setInstance(nullptr);
        native::Cashier::setInstance(nullptr);
        native::NoticeToolkit::setInstance(nullptr);
        native::PortServerInstance::setInstance(nullptr);
        native::HttpUtils::setBackendFactory({});

        auto* sound = native::SoundManager::getInstance();
        ASSERT_NE(sound, nullptr);
        sound->playMusic("res/sound/background.mp3", true);
        sound->playEffect("res/sound/jin.mp3");
        sound->setMusicState(false);
        EXPECT_FALSE(sound->getMusicState());

        auto* store = native::PreferenceStore::getInstance();
        store->setStringForKey("PLAY_COIN", "12345");
        // The null store still remembers values for reading back, although none is saved;
        // `saveProblem` is how a caller learns this.
        EXPECT_EQ(store->getStringForKey("PLAY_COIN"), "12345");
        EXPECT_FALSE(store->saveProblem().empty()) << "a null store says that nothing is saved";

        // Starts at -1, a value apart from the expected 0, so that a missing answer is not taken
        // for an answer of 0.
        int paid = -1;
        native::Cashier::getInstance()->pay(1, 88, [&](int r) { paid = r; });
        native::Cashier::getInstance()->screenshot("share");
        int images = 0;
        bool gotNull = false;
        auto* toolkit = native::NoticeToolkit::getInstance();
        toolkit->setAsyncHandler([&](engine::TexturePtr t) {
            ++images;
            gotNull = t == nullptr;
        });
        toolkit->openUrl("https://example.com/");
        toolkit->addImageAsync("res/images/logo.png");
        bool replied = false;
        native::ByteBuffer* buf = native::ByteBuffer::create();
        buf->writeByte(1);
        // The one request here that stays without an answer: with no connection there is no reply
        // to pass on, and `replied` must remain false.
        native::PortServerInstance::getInstance()->send(4, 100, buf,
                                                        [&](const std::vector<uint8_t>&) { replied = true; });
        buf->release();
        int httpCode = 0;
        native::HttpUtils http;
        // The expected code is ERROR_NETWORK, not the ERROR_CONNECT that the desktop client
        // reports for a closed port. The success callback is null because only a failure can come.
        http.sendGet("http://127.0.0.1:1/", nullptr, [&](int code, const std::string&) { httpCode = code; });
        // The answers are checked only after two frames, so a null service may deliver them on a
        // later frame as the real ones do.
        app.step(2);
        EXPECT_EQ(paid, 0) << "a purchase through no store buys nothing, and says so";
        EXPECT_EQ(images, 1);
        EXPECT_TRUE(gotNull);
        EXPECT_FALSE(replied);
        EXPECT_EQ(httpCode, native::HttpUtils::ERROR_NETWORK);
    }
    // At most one rather than exactly one, because a message already given earlier in the same
    // process would not appear again.
    for (const char* what : {"no sound service", "no preference store", "no shell services",
                             "no native toolkit", "no game server connection", "no HTTP service"})
        EXPECT_LE(warnings.count(what), 1) << what << " is said once at most, however often it is used";
    EXPECT_TRUE(fs::is_empty(home.path())) << "nothing was written into the user's folders";
}
