// The executable and its data folder: one running copy per folder, and a screenshot that is written
// whole or reported as failed.
#include "common/FullDisk.h"
#include "native/NativeTestUtil.h"
#include "native/desktop/DataDirLock.h"
#include "native/desktop/SqlitePreferenceStore.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"
#include "tests/shell/FreshRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include <sstream>

using native::desktop::DataDirLock;
using native_test::TempDir;
namespace fs = std::filesystem;

namespace {

using FolderRun = testing_support::FreshRun;

FolderRun runPippalo(const std::vector<std::string>& args) {
    return testing_support::runFresh(args);
}

/// The lock's state and message as a user without root's rights meets them, taken in a child.
std::pair<DataDirLock::State, std::string> lockAsNobody(const std::string& dir) {
    int fds[2];
    if (pipe(fds) != 0) return {DataDirLock::State::Held, "no pipe"};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(5);
        DataDirLock lock(dir);
        std::string report = std::to_string(int(lock.state())) + " " + lock.error();
        _exit(write(fds[1], report.data(), report.size()) == ssize_t(report.size()) ? 0 : 4);
    }
    close(fds[1]);
    char buf[512] = {};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {DataDirLock::State::Held, "no child"};
    std::string text(buf, size_t(n));
    return {DataDirLock::State(std::atoi(text.c_str())), text.substr(text.find(' ') + 1)};
}

} // namespace

// When the folder's lock cannot be held (the lock file is a folder or a link, or cannot be opened),
// two copies could write one store and lose what the other earned: so the copy plays, says that it
// cannot save and names the lock file, and writes nothing into the folder.
TEST(DataFolder, ACopyThatCannotHoldTheLockPlaysWithoutWritingTheStore) {
    struct Case {
        const char* name;
        std::function<void(const std::string& lock, const TempDir& other)> make;
    } cases[] = {
        {"a folder", [](const std::string& lock, const TempDir&) { fs::create_directory(lock); }},
        {"a link to a file",
         [](const std::string& lock, const TempDir& other) {
             std::ofstream(other.file("real.lock")) << "";
             fs::create_symlink(other.file("real.lock"), lock);
         }},
        {"a dangling link",
         [](const std::string& lock, const TempDir& other) {
             fs::create_symlink(other.file("nowhere.lock"), lock);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, other;
        std::string lock = dir.file(DataDirLock::FILE_NAME);
        c.make(lock, other);
        {
            DataDirLock probe(dir.path());
            EXPECT_EQ(probe.state(), DataDirLock::State::Unavailable);
        }
        FolderRun run = runPippalo({"--headless", "--seconds", "0.5", "--data-dir", dir.path()});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find("the data folder cannot be locked (" + lock + ":"), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("plays without saving progress"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir.file("prefs.sqlite"))) << "nothing was written into the store";
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << "only the lock is there";
    }

    // A store that cannot be locked is read, never written: the coins are those stored.
    TempDir dir;
    native::desktop::SqlitePreferenceStore(dir.file("prefs.sqlite")).setStringForKey("PLAY_COIN", "10463");
    fs::create_directory(dir.file(DataDirLock::FILE_NAME));
    {
        native::desktop::SqlitePreferenceStore store(dir.file("prefs.sqlite"),
                                                     "the data folder cannot be locked");
        EXPECT_EQ(store.getStringForKey("PLAY_COIN"), "10463");
        store.setStringForKey("PLAY_COIN", "11046");
        EXPECT_EQ(store.getStringForKey("PLAY_COIN"), "11046") << "kept for the run";
        EXPECT_NE(store.saveProblem().find("the data folder cannot be locked"), std::string::npos);
    }
    EXPECT_EQ(native::desktop::SqlitePreferenceStore(dir.file("prefs.sqlite")).getStringForKey("PLAY_COIN"),
              "10463");
}

// Without root's rights a read-only folder without a lock file, and a lock file nobody may open,
// cannot be locked either (and so count as above).
TEST(DataFolder, AReadOnlyFolderWithoutALockAndAClosedLockFileCannotBeLocked) {
    TempDir root;
    fs::permissions(root.path(), fs::perms(0755));
    std::string readOnly = root.file("read-only"), closed = root.file("closed");
    fs::create_directory(readOnly);
    fs::create_directory(closed);
    std::ofstream(closed + "/" + DataDirLock::FILE_NAME) << "";
    chmod((closed + "/" + DataDirLock::FILE_NAME).c_str(), 0000);
    chmod(closed.c_str(), 0777);
    chmod(readOnly.c_str(), 0555);
    for (const std::string& dir : {readOnly, closed}) {
        SCOPED_TRACE(dir);
        auto [state, error] = lockAsNobody(dir);
        EXPECT_EQ(state, DataDirLock::State::Unavailable) << error;
        EXPECT_EQ(error.rfind(dir + "/" + DataDirLock::FILE_NAME + ": ", 0), 0u) << error;
    }
    chmod(readOnly.c_str(), 0755);
}

// --screenshot writes through a link to its target, and refuses (exit 1, left as it was) a target
// that is not a regular file.
TEST(DataFolder, AScreenshotGoesThroughALinkAndNeverReplacesWhatIsNoFile) {
    TempDir dir, shots;
    std::string fifo = shots.file("fifo.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FolderRun refused =
        runPippalo({"--headless", "--seconds", "0.1", "--data-dir", dir.path(), "--screenshot", fifo});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out.find("screenshot saved"), std::string::npos) << refused.out;
    EXPECT_NE(refused.err.find("could not save the screenshot"), std::string::npos) << refused.err;
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left as it was";

    std::string link = dir.file("shot.png");
    fs::create_symlink(shots.file("target.png"), link);
    FolderRun through =
        runPippalo({"--headless", "--seconds", "0.1", "--data-dir", dir.path(), "--screenshot", link});
    EXPECT_EQ(through.code, 0) << through.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_GT(fs::file_size(shots.file("target.png")), 4096u);
}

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
