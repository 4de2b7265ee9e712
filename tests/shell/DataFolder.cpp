// The executable and its data folder: one running copy per folder, and a screenshot that is written
// whole or reported as failed.
#include "common/FullDisk.h"
#include "native/NativeTestUtil.h"
#include "native/desktop/DataDirLock.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"
#include "tests/shell/FreshRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <sstream>

using native::desktop::DataDirLock;
using native_test::TempDir;
namespace fs = std::filesystem;

namespace {

using FolderRun = testing_support::FreshRun;

FolderRun runPippalo(const std::vector<std::string>& args) {
    return testing_support::runFresh(args);
}

} // namespace

// A second copy on a folder in use says so, names the copy that holds it, exits 1 and touches
// nothing; once the first has gone the folder is free again.
TEST(DataFolder, ASecondCopyOnTheSameFolderSaysSoAndExits1) {
    TempDir dir;
    std::vector<std::string> args = {"--headless", "--seconds", "0.1", "--data-dir", dir.path()};
    {
        DataDirLock first(dir.path());
        ASSERT_EQ(first.state(), DataDirLock::State::Held);
        EXPECT_TRUE(fcntl(first.fd(), F_GETFD) & FD_CLOEXEC) << "no child process inherits the lock";
        FolderRun second = runPippalo(args);
        EXPECT_EQ(second.code, 1);
        EXPECT_NE(second.err.find("another copy of the game is already running"), std::string::npos)
            << second.err;
        EXPECT_NE(second.err.find("process " + std::to_string(getpid())), std::string::npos) << second.err;
        EXPECT_FALSE(fs::exists(dir.file("prefs.sqlite"))) << "the second copy touched nothing";
    }
    FolderRun alone = runPippalo(args);
    EXPECT_EQ(alone.code, 0) << alone.err;
    EXPECT_TRUE(fs::exists(dir.file("prefs.sqlite")));
    DataDirLock after(dir.path());
    EXPECT_EQ(after.state(), DataDirLock::State::Held) << "the run let go of the folder";
}

// --screenshot onto a disk that takes no more bytes: the run says the shot could not be saved and
// exits non-zero; no empty or partial file is left where the shot should be.
TEST(DataFolder, AScreenshotThatCannotBeWrittenIsAnErrorWithANonZeroExit) {
    TempDir dir, shots;
    std::string shot = shots.file("shot.png");
    std::vector<std::string> args = {"--headless", "--seconds",    "0.5", "--data-dir",
                                     dir.path(),   "--screenshot", shot};
    FolderRun full;
    {
        testing_support::FullDisk disk(4096);
        full = runPippalo(args);
    }
    EXPECT_NE(full.code, 0);
    EXPECT_EQ(full.out.find("screenshot saved"), std::string::npos) << full.out;
    EXPECT_NE(full.err.find("could not save the screenshot"), std::string::npos) << full.err;
    EXPECT_TRUE(fs::is_empty(shots.path())) << "nothing is left in place of the shot";

    FolderRun fine = runPippalo(args);
    EXPECT_EQ(fine.code, 0) << fine.err;
    EXPECT_NE(fine.out.find("screenshot saved"), std::string::npos);
    EXPECT_GT(fs::file_size(shot), 4096u);
}
