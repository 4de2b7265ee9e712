// Background loading through a toolkit that hands images over when the test says so.
#include "src/framework/AsyncLoadUtils.h"
#include "common/FrameworkFixture.h"
#include "common/RecordingNoticeToolkit.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/MUILoading.h"

namespace {

// Runs image and atlas loads against a recording toolkit and checks what is asked for, when the
// callback comes and when the loading indicator goes. The fixture installs the toolkit and shows a
// scene before a test starts a load. The test then hands images over one by one with deliverNext
// and reads the request list, the handler and its own counter between the steps. The toolkit
// instance and the loading layer are shared by the whole program, so the destructor clears both
// for the next test.
class AsyncLoadTest : public testing_support::FrameworkTest {
  protected:
    AsyncLoadTest() {
        native::NoticeToolkit::setInstance(toolkit);
        app.show(display::newScene("LoadHost"));
    }
    ~AsyncLoadTest() override {
        display::closeLoading();
        native::NoticeToolkit::setInstance(nullptr);
    }
    // The initialiser runs before the constructor body, so setInstance there already receives a
    // live toolkit although the member is declared below it.
    std::shared_ptr<testing_support::RecordingNoticeToolkit> toolkit =
        std::make_shared<testing_support::RecordingNoticeToolkit>();
};

TEST_F(AsyncLoadTest, ImagesAreAskedAtOnceAndTheCallbackComesAfterTheLast) {
    int done = 0;
    AsyncLoadUtils::loadImage({"res/images/logo.png", "res/images/item1.png", "res/images/missing.png"}, [&] {
        ++done;
        EXPECT_EQ(MUILoading::current(), nullptr) << "the indicator goes first";
    });
    // The three requests go out before anything is delivered, unlike loadPlist, which asks for one
    // image at a time.
    EXPECT_EQ(toolkit->requested.size(), 3u);
    EXPECT_NE(MUILoading::current(), nullptr);
    toolkit->deliverNext();
    toolkit->deliverNext();
    EXPECT_EQ(done, 0);
    toolkit->deliverNext(); // an unreadable image still counts
    EXPECT_EQ(done, 1);
    // The handler leaves with the last image, and the removal count of 1 shows that it was taken
    // off once, not once per image.
    EXPECT_EQ(toolkit->handler, nullptr);
    EXPECT_EQ(toolkit->handlerRemovals, 1);

    AsyncLoadUtils::loadImage("res/images/logo.png", [&] { ++done; });
    toolkit->deliverNext();
    EXPECT_EQ(done, 2);
}

TEST_F(AsyncLoadTest, AtlasesLoadOneAfterAnotherWithTheirFrames) {
    auto& frames = app.director().getSpriteFrameCache();
    // Frames left in the cache would let the lookups below succeed without the load having added
    // them.
    frames.removeSpriteFrames();
    int done = 0;
    AsyncLoadUtils::loadPlist({{"res/images/tips.plist", "res/images/tips.png"},
                               {"res/images/loading.plist", "res/images/loading.png"}},
                              [&] { ++done; });
    ASSERT_EQ(toolkit->requested, std::vector<std::string>{"res/images/tips.png"});
    // Handing over tips.png does two things before it returns: it adds the frames of tips.plist
    // and asks for loading.png, which takes the request count from 1 to 2.
    toolkit->deliverNext();
    EXPECT_NE(frames.getSpriteFrameByName("tips_button_1.png"), nullptr);
    ASSERT_EQ(toolkit->requested.size(), 2u) << "the second image is asked for once the first is in";
    EXPECT_EQ(toolkit->requested[1], "res/images/loading.png");
    EXPECT_EQ(done, 0);
    toolkit->deliverNext();
    EXPECT_NE(frames.getSpriteFrameByName("public_loading_light.png"), nullptr);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(MUILoading::current(), nullptr);
    EXPECT_EQ(toolkit->handler, nullptr);
}

TEST_F(AsyncLoadTest, EmptyListsCallBackAtOnceAndANewLoadReplacesTheOld) {
    int empty = 0;
    // The list type is spelled out because a bare {} could also stand for an empty string, the
    // argument of the single-image form.
    AsyncLoadUtils::loadImage(std::vector<std::string>{}, [&] { ++empty; });
    AsyncLoadUtils::loadPlist({}, [&] { ++empty; });
    // Nothing has been delivered or stepped, so both callbacks ran inside the calls themselves.
    EXPECT_EQ(empty, 2);
    EXPECT_TRUE(toolkit->requested.empty());
    EXPECT_EQ(MUILoading::current(), nullptr);

    // Different files in the two loads, so the old load's image can be told from the new one's.
    int first = 0, second = 0;
    AsyncLoadUtils::loadImage({"res/images/logo.png", "res/images/item1.png"}, [&] { ++first; });
    AsyncLoadUtils::loadImage("res/images/item2.png", [&] { ++second; });
    toolkit->deliverNext(); // logo.png, of the replaced load
    toolkit->deliverNext(); // item1.png, likewise
    // Three images are on their way but the new load waits for one of them. Counting any delivery
    // would finish it at logo.png; two foreign images leave second at 0 and item2.png makes it 1.
    EXPECT_EQ(second, 0);
    toolkit->deliverNext();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AsyncLoadTest, AnAtlasLoadThatReplacesAnImageLoadWaitsForItsOwnImage) {
    auto& frames = app.director().getSpriteFrameCache();
    frames.removeSpriteFrames();
    int done = 0;
    AsyncLoadUtils::loadImage({"res/images/logo.png"});
    AsyncLoadUtils::loadPlist({{"res/images/tips.plist", "res/images/tips.png"}}, [&] { ++done; });
    toolkit->deliverNext(); // the logo arrives first
    EXPECT_EQ(done, 0);
    // Had the logo been taken for tips.png, the frames would have been cut from the wrong picture.
    // Their absence, and the absence of a warning about frames outside the texture, shows that the
    // atlas still waits.
    EXPECT_EQ(frames.getSpriteFrameByName("tips_button_1.png"), nullptr);
    for (const auto& w : app.warnings())
        EXPECT_EQ(w.find("outside its texture"), std::string::npos) << w;
    toolkit->deliverNext();
    EXPECT_EQ(done, 1);
    EXPECT_NE(frames.getSpriteFrameByName("tips_button_1.png"), nullptr);
    EXPECT_EQ(toolkit->handler, nullptr);
}

} // namespace
