// The desktop toolkit: which addresses are opened and how, and asynchronous images (order, handler
// replacement, and nothing after destoryAsycHandler).
#include "native/desktop/DesktopNoticeToolkit.h"

#include "common/Headless.h"
#include "engine/base/FileUtils.h"
#include "native/NativeTestUtil.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>

using native::desktop::DesktopNoticeToolkit;
using native_test::pumpFor;
using native_test::pumpUntil;
using native_test::TempDir;

namespace {

// Gives the whole file as text, or an empty string when it cannot be opened.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// An opener that writes each argument it got on a line of its own into `out`.
std::string fakeOpener(const TempDir& dir, const std::string& out) {
    std::string path = dir.file("fake-open");
    // The output is written under a temporary name and then renamed, so a test that waits for
    // `out` to exist never reads a half-written file. The path stands in single quotes within the
    // script and must not contain one itself.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out
                        << ".tmp'\nmv '" << out << ".tmp' '" << out << "'\n";
    // Without the execute bit the script could not be started as a program.
    chmod(path.c_str(), 0755);
    return path;
}

} // namespace

TEST(DesktopNoticeToolkit, OpensWebAddressesAsOneArgumentWithoutAShell) {
    TempDir dir;
    std::string out = dir.file("opened");
    DesktopNoticeToolkit toolkit(fakeOpener(dir, out));
    // The address is full of characters that a shell would act on: a command substitution,
    // backquotes, a pipe, quotes and a redirection. ${IFS} takes the place of a blank, because an
    // address with a blank in it is refused before any opener starts.
    const std::string url = "https://example.com/terms?a=1&b=$(touch${IFS}pwned);echo`id`|'x'>y";
    toolkit.openUrl(url);
    ASSERT_NE(toolkit.getLastOpenerPid(), 0);
    ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(out); }));
    // The fake opener prints one line per argument, so an address split into several arguments
    // would give extra lines, and one expanded by a shell would give a different text.
    EXPECT_EQ(readAll(out), url + "\n");
    // Had a shell run the substitution, touch would have left this file in the working directory.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// The browser opener inherits none of the game's open files, even ones opened without close-on-exec.
TEST(DesktopNoticeToolkit, TheOpenerInheritsNoOpenFiles) {
    TempDir dir;
    std::string out = dir.file("fds");
    std::string opener = dir.file("list-fds");
    // $$ is the process id of the script's shell, even when ls reads it, so the list shows what
    // the opener itself was given and not what ls has open for its redirected output.
    std::ofstream(opener) << "#!/bin/sh\nls /proc/$$/fd > '" << out << ".tmp'\nmv '" << out << ".tmp' '"
                          << out << "'\n";
    chmod(opener.c_str(), 0755);
    int file = ::open(opener.c_str(), O_RDONLY); // no O_CLOEXEC, as a library might open it
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // Descriptors 0 to 2 are expected in the opener, so the file must not have landed on one of
    // them or the check for leaks would contradict the last one.
    ASSERT_GE(file, 3);
    DesktopNoticeToolkit toolkit(opener);
    toolkit.openUrl("https://example.com/");
    ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(out); }));
    std::istringstream listed(readAll(out));
    std::set<int> fds;
    // ls prints one number per line; the loop ends when no further number can be read.
    for (int fd; listed >> fd;)
        fds.insert(fd);
    for (int leaked : {file, pipeFds[0], pipeFds[1]})
        EXPECT_EQ(fds.count(leaked), 0u) << "fd " << leaked << " reached the opener";
    // The standard streams must stay open: closing everything would pass the leak check but leave
    // the opener without input and output.
    EXPECT_EQ(fds.count(0) + fds.count(1) + fds.count(2), 3u);
    ::close(file);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

TEST(DesktopNoticeToolkit, RefusesEverythingButHttpAndHttps) {
    TempDir dir;
    std::string out = dir.file("opened");
    DesktopNoticeToolkit toolkit(fakeOpener(dir, out));
    // Besides other schemes, the list holds near misses of the allowed ones: a single slash, no
    // host, a leading blank, a blank inside the host and a line break after a valid start.
    // "--help" would reach an opener as an option rather than an address.
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/",
                            "mailto:a@b.c", "http:/example.com", "https://", " http://example.com", "--help",
                            "http://exa mple.com", "/usr/bin/xterm", "http://example.com/\nsecond"}) {
        SCOPED_TRACE(url);
        native_test::Warnings warnings;
        toolkit.openUrl(url);
        EXPECT_EQ(warnings.count("openUrl refused"), 1);
        // One toolkit serves all the addresses, so a single opener started for any of them would
        // leave a process id behind here.
        EXPECT_EQ(toolkit.getLastOpenerPid(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(DesktopNoticeToolkit, AMissingOpenerIsAWarningNotACrash) {
    native_test::Warnings warnings;
    // The warning is counted without running a frame, so a failed start has to be noticed inside
    // openUrl.
    DesktopNoticeToolkit toolkit("/nonexistent/xdg-open");
    toolkit.openUrl("http://example.com/");
    EXPECT_EQ(warnings.count("could not start"), 1);
}

// Whatever keeps the page from opening, the caller hears of it once, on the game thread and never
// inside the call; a page that opened is not reported.
TEST(DesktopNoticeToolkit, APageThatDidNotOpenIsReportedOnceOnTheGameThread) {
    TempDir dir;
    auto script = [&](const std::string& name, const std::string& body) {
        std::string path = dir.file(name);
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
        return path;
    };
    // `why` is a part of the expected report; an empty one marks the case where the page opens and
    // no report may come.
    struct Case {
        std::string opener, url, why;
    } cases[] = {
        {script("ok", "exit 0"), "https://example.com/", ""},
        {script("fails", "exit 3"), "https://example.com/", "exited with code 3"},
        {script("killed", "kill -9 $$"), "https://example.com/", "ended by signal 9"},
        {"/nonexistent/xdg-open", "https://example.com/", "could not start"},
        {script("unused", "exit 0"), "file:///etc/passwd", "only http and https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener + " " + c.url);
        native_test::Warnings warnings;
        DesktopNoticeToolkit toolkit(c.opener);
        std::vector<std::string> reports;
        toolkit.openUrl(c.url, [&](const std::string& why) { reports.push_back(why); });
        EXPECT_TRUE(reports.empty()) << "never inside the call";
        if (c.why.empty()) {
            // Silence offers no event to wait for, so the successful case simply runs frames for
            // half a second and then checks that nothing was reported.
            pumpFor(0.5);
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_TRUE(pumpUntil([&] { return !reports.empty(); }));
        // The extra frames give a second report of the same failure time to show itself.
        pumpFor(0.2);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(c.why), std::string::npos) << reports[0];
    }
}

namespace {

// Fixture with four square bitmaps of different widths, so that a width in got_ names the image it
// came from. The members are destroyed in reverse order: toolkit_ goes before app_, which owns the
// texture cache it loads through, and the folder goes last.
class AsyncImages : public ::testing::Test {
  protected:
    void SetUp() override {
        // With the temporary folder as resource root, the tests can ask for images by bare file
        // name.
        engine::FileUtils::getInstance().setResourceRoot(dir_.path());
        // Sizes tell the images apart; the first is big so that it decodes last if anything could overtake
        // it.
        for (auto [name, w] : {std::pair{"big.bmp", 1500}, std::pair{"small.bmp", 4},
                               std::pair{"mid.bmp", 64}, std::pair{"cached.bmp", 8}}) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, w, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
            SDL_SaveBMP(s, dir_.file(name).c_str());
            SDL_FreeSurface(s);
        }
        // An image that fails to load reaches the handler as a null texture and is recorded as -1,
        // so failures keep their place in the order.
        toolkit_.setAsyncHandler(
            [this](engine::TexturePtr t) { got_.push_back(t ? t->getPixelsWide() : -1); });
    }
    TempDir dir_;
    testing_support::Headless app_{testing_support::Backend::Null};
    DesktopNoticeToolkit toolkit_;
    std::vector<int> got_;
};

} // namespace

TEST_F(AsyncImages, ResultsComeOnceEachInTheOrderAsked) {
    // Loading this one up front puts it in the texture cache, so its later request has no decoding
    // to wait for and would overtake big.bmp if order were not kept.
    ASSERT_TRUE(app_.director().getTextureCache().addImage("cached.bmp"));
    toolkit_.addImageAsync("big.bmp");
    toolkit_.addImageAsync("cached.bmp"); // answers on the next frame, yet waits for big.bmp
    toolkit_.addImageAsync("missing.bmp");
    toolkit_.addImageAsync("small.bmp");
    EXPECT_TRUE(got_.empty()) << "no callback inside the request";
    ASSERT_TRUE(pumpUntil([&] { return got_.size() == 4; }));
    // Widths in the order asked: big 1500, cached 8, missing -1, small 4. The failed load neither
    // holds up small.bmp nor drops out.
    EXPECT_EQ(got_, (std::vector<int>{1500, 8, -1, 4}));
    EXPECT_EQ(toolkit_.getPendingCount(), 0u);
    EXPECT_TRUE(app_.director().getTextureCache().getTextureForKey("small.bmp"));
    // Further frames would reveal a result delivered twice.
    pumpFor(0.1);
    EXPECT_EQ(got_.size(), 4u);
}

TEST_F(AsyncImages, ANewHandlerGetsOnlyTheImagesAskedForAfterIt) {
    toolkit_.addImageAsync("mid.bmp"); // in flight for the old handler's load
    std::vector<int> second;
    // Replacing the handler also drops what was asked for under the old one: the 64 of mid.bmp may
    // reach neither `second` nor got_.
    toolkit_.setAsyncHandler([&](engine::TexturePtr t) { second.push_back(t->getPixelsWide()); });
    toolkit_.addImageAsync("small.bmp");
    ASSERT_TRUE(pumpUntil([&] { return !second.empty(); }));
    pumpFor(0.1);
    EXPECT_EQ(second, std::vector<int>{4});
    EXPECT_TRUE(got_.empty());
    EXPECT_EQ(toolkit_.getPendingCount(), 0u);
}

TEST_F(AsyncImages, NothingArrivesAfterDestoryAsycHandler) {
    toolkit_.addImageAsync("big.bmp");
    toolkit_.addImageAsync("small.bmp");
    toolkit_.addImageAsync("cached.bmp");
    // Three requests are still open here, one of them for the largest image, so there are results
    // left that could arrive late.
    toolkit_.destoryAsycHandler();
    // The loads are finished first and frames run afterwards, so that late results get their
    // chance to be delivered; without this the test could pass merely by being early.
    app_.director().getTextureCache().waitForAsync();
    pumpFor(0.2);
    EXPECT_TRUE(got_.empty());
    EXPECT_EQ(toolkit_.getPendingCount(), 0u);

    // Late results of the old requests must not block or reach a handler installed afterwards.
    std::vector<int> later;
    toolkit_.setAsyncHandler([&](engine::TexturePtr t) { later.push_back(t->getPixelsWide()); });
    toolkit_.addImageAsync("mid.bmp");
    ASSERT_TRUE(pumpUntil([&] { return !later.empty(); }));
    pumpFor(0.1);
    // Only the 64 of mid.bmp may appear; a 1500, 4 or 8 would be a leftover of the dropped
    // requests.
    EXPECT_EQ(later, std::vector<int>{64});
}

TEST_F(AsyncImages, ResultsOfAToolkitThatWentAwayAreDropped) {
    auto gone = std::make_unique<DesktopNoticeToolkit>();
    int calls = 0;
    gone->setAsyncHandler([&](engine::TexturePtr) { ++calls; });
    gone->addImageAsync("big.bmp");
    // The toolkit is destroyed while its request is open. A result arriving later must not touch
    // it or call its handler.
    gone.reset();
    app_.director().getTextureCache().waitForAsync();
    pumpFor(0.1);
    EXPECT_EQ(calls, 0);
}
