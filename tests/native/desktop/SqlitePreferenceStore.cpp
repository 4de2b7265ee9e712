// The desktop preference store: values, durability across a killed process, two processes at once,
// and recovery from a file that cannot be read.
#include "native/desktop/SqlitePreferenceStore.h"

#include "native/NativeTestUtil.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

using native::desktop::SqlitePreferenceStore;
using native_test::TempDir;
namespace fs = std::filesystem;

namespace {

std::string readFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// The folder's entries whose names start with the prefix.
std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
}

} // namespace

TEST(SqlitePreferenceStore, AbsentKeysReadEmptyAndSetsOverwriteAndPersist) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    {
        SqlitePreferenceStore store(path);
        ASSERT_TRUE(store.isPersistent());
        EXPECT_EQ(store.getJournalMode(), "wal");
        EXPECT_EQ(store.getStringForKey("PLAY_COIN"), "");
        store.setStringForKey("PLAY_COIN", "10000");
        store.setStringForKey("PLAY_COIN", "9500");
        store.setStringForKey("PLAY_PROP", "");
        store.setStringForKey("PLAY_LANGUAGE", "jp");
        store.setStringForKey("MULTI", std::string("a\0b\n日本", 10)); // any bytes survive, zeros included
        EXPECT_EQ(store.getStringForKey("PLAY_COIN"), "9500");
    }
    SqlitePreferenceStore again(path);
    EXPECT_EQ(again.getStringForKey("PLAY_COIN"), "9500");
    EXPECT_EQ(again.getStringForKey("PLAY_PROP"), "");
    EXPECT_EQ(again.getStringForKey("PLAY_LANGUAGE"), "jp");
    EXPECT_EQ(again.getStringForKey("MULTI"), std::string("a\0b\n日本", 10));
    EXPECT_EQ(again.getStringForKey("MAX_SCORE"), "");
    EXPECT_TRUE(again.getBackupPath().empty());
}

TEST(SqlitePreferenceStore, KeysAreDataNotSql) {
    TempDir dir;
    SqlitePreferenceStore store(dir.file("prefs.sqlite"));
    const std::string evil = "x'); DROP TABLE prefs; --";
    store.setStringForKey(evil, "1");
    store.setStringForKey("after", "2");
    EXPECT_EQ(store.getStringForKey(evil), "1");
    EXPECT_EQ(store.getStringForKey("after"), "2");
}

TEST(SqlitePreferenceStore, AfterCloseValuesStayReadableAndSetsAreKeptInMemory) {
    TempDir dir;
    SqlitePreferenceStore store(dir.file("prefs.sqlite"));
    store.setStringForKey("A", "1");
    store.close();
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(store.getStringForKey("A"), "1");
    store.setStringForKey("B", "2");
    EXPECT_EQ(store.getStringForKey("B"), "2");
}

// A bad file is moved aside to a dated backup (with its contents intact), the player is told on the
// console, and a fresh, working store starts.
TEST(SqlitePreferenceStore, UnreadableFilesAreMovedAsideAndTheStoreStartsFresh) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << std::string(5000, 'x') << "not a database";
         }},
        {"damaged pages",
         [](const std::string& p) {
             {
                 SqlitePreferenceStore s(p);
                 for (int i = 0; i < 300; ++i)
                     s.setStringForKey("key" + std::to_string(i), std::string(400, 'v'));
                 s.flush();
             }
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(4096 * 3);
             std::string junk(4096 * 4, '\xA5');
             f.write(junk.data(), std::streamsize(junk.size()));
         }},
        {"a folder in its place", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.file("prefs.sqlite");
        c.spoil(path);
        bool wasFolder = fs::is_directory(path);
        std::string before = wasFolder ? "" : readFileText(path);

        testing::internal::CaptureStderr();
        std::string backup;
        {
            SqlitePreferenceStore store(path);
            std::string console = testing::internal::GetCapturedStderr();
            backup = store.getBackupPath();
            ASSERT_FALSE(backup.empty());
            EXPECT_NE(console.find("could not be read"), std::string::npos) << console;
            EXPECT_NE(console.find(backup), std::string::npos) << console;
            EXPECT_TRUE(store.isPersistent());
            EXPECT_EQ(store.getStringForKey("key1"), "");
            store.setStringForKey("PLAY_COIN", "10000");
        }
        EXPECT_EQ(backup.rfind(path + ".broken-", 0), 0u) << backup;
        if (wasFolder)
            EXPECT_TRUE(fs::is_directory(backup + "/inside"));
        else
            EXPECT_EQ(readFileText(backup), before);
        SqlitePreferenceStore reopened(path);
        EXPECT_TRUE(reopened.getBackupPath().empty());
        EXPECT_EQ(reopened.getStringForKey("PLAY_COIN"), "10000");
    }
}

namespace {

/// How a child process meets the store.
struct Limits {
    bool asNobody = false; ///< drop root's right to ignore file permissions
    bool noWrites = false; ///< RLIMIT_FSIZE of one byte: every write fails, as on a full disk
};

/// What the child saw: the values of the keys asked for, the store's save problem, its console.
struct ChildView {
    std::vector<std::string> values;
    std::string problem, console;
    bool ran = false;
};

/// Drops to the unprivileged user when running as root; false when that is not possible.
bool dropRoot() {
    if (geteuid() != 0) return true;
    return setgid(65534) == 0 && setuid(65534) == 0;
}

/// Opens the store at `path` in a child under the limits, reads `keys`, then runs `more` (if any).
ChildView inChild(const std::string& path, const Limits& limits, const std::vector<std::string>& keys,
                  const std::function<void(SqlitePreferenceStore&)>& more = {}) {
    // Pipes, not files: the child's file size limit would cut a file short. Both carry far less than
    // a pipe holds, so they are read after the child ends.
    int fds[2], err[2];
    if (pipe(fds) != 0 || pipe(err) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        close(err[0]);
        dup2(err[1], 2);
        if (limits.asNobody && !dropRoot()) _exit(5);
        if (limits.noWrites) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit one{1, RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &one) != 0) _exit(6);
        }
        std::string report;
        {
            SqlitePreferenceStore store(path);
            for (auto& k : keys)
                report += store.getStringForKey(k) + "\n";
            if (more) more(store);
            report += store.saveProblem() + "\n";
        }
        if (write(fds[1], report.data(), report.size()) != ssize_t(report.size())) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    close(err[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    auto drain = [](int fd) {
        std::string text;
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0)
            text.append(buf, size_t(n));
        close(fd);
        return text;
    };
    std::string got = drain(fds[0]);
    ChildView view;
    view.console = drain(err[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        view.console += "\n(the child ended with status " + std::to_string(status) + ")";
        return view;
    }
    std::istringstream lines(got);
    std::string line;
    for (size_t i = 0; i < keys.size() && std::getline(lines, line); ++i)
        view.values.push_back(line);
    std::getline(lines, view.problem);
    view.ran = view.values.size() == keys.size();
    return view;
}

} // namespace

// A disk that takes no writes, a file nobody may read, a folder or a file that is read-only: none of
// these says the file is broken. The file stays where it is, byte for byte, no empty store takes its
// place, what can be read is read, and the player is told that progress cannot be saved. Once the
// fault is gone the saved progress is all there.
TEST(SqlitePreferenceStore, AFileThatCannotBeWrittenIsReadAndLeftAlone) {
    struct Case {
        const char* name;
        Limits limits;
        mode_t folderMode, fileMode;
        const char* coinsRead; ///< what can be read of the stored 12345
    };
    const std::vector<Case> cases = {
        {"a full disk", {false, true}, 0777, 0666, "12345"},
        {"a file nobody may read", {true, false}, 0777, 0000, ""},
        {"a read-only folder", {true, false}, 0555, 0666, "12345"},
        {"a read-only file", {true, false}, 0777, 0444, "12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::permissions(dir.path(), fs::perms(0755));
        std::string folder = dir.file("data");
        fs::create_directories(folder);
        std::string path = folder + "/prefs.sqlite";
        {
            SqlitePreferenceStore store(path);
            store.setStringForKey("PLAY_COIN", "12345");
            store.setStringForKey("PLAY_POWER", "3");
        }
        std::string before = readFileText(path);
        ASSERT_FALSE(before.empty());
        chmod(path.c_str(), c.fileMode);
        chmod(folder.c_str(), c.folderMode);

        ChildView view = inChild(path, c.limits, {"PLAY_COIN", "PLAY_POWER"}, [](SqlitePreferenceStore& s) {
            s.setStringForKey("PLAY_COIN", "12346"); // kept for the run only
            if (s.getStringForKey("PLAY_COIN") != "12346") _exit(7);
        });
        chmod(folder.c_str(), 0777);
        chmod(path.c_str(), 0666);
        ASSERT_TRUE(view.ran) << view.console;
        EXPECT_EQ(view.values[0], c.coinsRead);
        EXPECT_EQ(view.values[1], *c.coinsRead ? "3" : "");
        EXPECT_FALSE(view.problem.empty()) << "the store says that progress cannot be saved";
        EXPECT_NE(view.console.find("progress cannot be saved"), std::string::npos) << view.console;
        EXPECT_TRUE(filesStartingWith(folder, "prefs.sqlite.broken").empty()) << "nothing was moved aside";
        EXPECT_TRUE(readFileText(path) == before) << "the file is untouched";

        SqlitePreferenceStore after(path);
        EXPECT_TRUE(after.isPersistent());
        EXPECT_TRUE(after.saveProblem().empty());
        EXPECT_EQ(after.getStringForKey("PLAY_COIN"), "12345");
    }
}

// The disk fills while the game runs: the failed sets are kept, the store says why, and the first
// set that succeeds again saves them as well.
TEST(SqlitePreferenceStore, SetsThatFailWhileRunningAreSavedOnceTheDiskTakesWritesAgain) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    SqlitePreferenceStore(path).setStringForKey("PLAY_COIN", "100");
    ChildView view = inChild(path, {}, {"PLAY_COIN"}, [](SqlitePreferenceStore& s) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit one{1, RLIM_INFINITY}, any{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &one);
        s.setStringForKey("PLAY_COIN", "101");
        s.setStringForKey("MAX_SCORE", "777");
        if (s.saveProblem().empty() || s.getStringForKey("PLAY_COIN") != "101") _exit(7);
        setrlimit(RLIMIT_FSIZE, &any);
        s.setStringForKey("PLAY_LANGUAGE", "en");
    });
    ASSERT_TRUE(view.ran) << view.console;
    EXPECT_TRUE(view.problem.empty()) << view.problem;
    EXPECT_NE(view.console.find("progress cannot be saved"), std::string::npos) << view.console;
    SqlitePreferenceStore after(path);
    EXPECT_EQ(after.getStringForKey("PLAY_COIN"), "101");
    EXPECT_EQ(after.getStringForKey("MAX_SCORE"), "777");
    EXPECT_EQ(after.getStringForKey("PLAY_LANGUAGE"), "en");
}

TEST(SqlitePreferenceStore, AnEmptyFileIsAnEmptyStoreNotABrokenOne) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    std::ofstream(path).close();
    SqlitePreferenceStore store(path);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(store.getBackupPath().empty());
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite.broken").empty());
}

TEST(SqlitePreferenceStore, WithNoUsableFileTheValuesLiveForTheRun) {
    native_test::Warnings warnings;
    SqlitePreferenceStore store("/proc/no-such-folder/prefs.sqlite");
    EXPECT_FALSE(store.isPersistent());
    store.setStringForKey("PLAY_COIN", "10000");
    EXPECT_EQ(store.getStringForKey("PLAY_COIN"), "10000");
    EXPECT_EQ(warnings.count("for this run only"), 1);
}

// Two running copies of the game write the same file at once: nothing is lost, nothing corrupted.
TEST(SqlitePreferenceStore, TwoProcessesWritingAtOnceLoseNothing) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    SqlitePreferenceStore(path).setStringForKey("shared", "start");
    constexpr int kSets = 150;
    std::vector<pid_t> kids;
    for (int who = 0; who < 2; ++who) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SqlitePreferenceStore store(path);
            for (int i = 0; i < kSets; ++i) {
                store.setStringForKey("p" + std::to_string(who) + "_" + std::to_string(i), std::to_string(i));
                store.setStringForKey("shared", std::to_string(who));
            }
            _exit(store.isPersistent() ? 0 : 3);
        }
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    SqlitePreferenceStore store(path);
    EXPECT_TRUE(store.getBackupPath().empty());
    for (int who = 0; who < 2; ++who)
        for (int i = 0; i < kSets; ++i)
            ASSERT_EQ(store.getStringForKey("p" + std::to_string(who) + "_" + std::to_string(i)),
                      std::to_string(i));
    std::string shared = store.getStringForKey("shared");
    EXPECT_TRUE(shared == "0" || shared == "1") << shared;
}

// Many copies starting at once on a fresh file (each setting the file up): none gives up on a busy
// file and runs without saving.
TEST(SqlitePreferenceStore, ManyProcessesOpeningAFreshFileAtOnceAllGetIt) {
    constexpr int kCopies = 16;
    for (int round = 0; round < 3; ++round) {
        TempDir dir;
        std::string path = dir.file("prefs.sqlite");
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> kids;
        for (int i = 0; i < kCopies; ++i) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(gate[1]);
                char c;
                if (read(gate[0], &c, 1) < 0) _exit(5); // all start when the gate closes
                SqlitePreferenceStore store(path);
                store.setStringForKey("copy" + std::to_string(i), "1");
                _exit(store.isPersistent() && store.saveProblem().empty() ? 0 : 3);
            }
            kids.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);
        int failed = 0;
        for (pid_t pid : kids) {
            int status = 0;
            waitpid(pid, &status, 0);
            failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        ASSERT_EQ(failed, 0) << "round " << round;
        SqlitePreferenceStore store(path);
        for (int i = 0; i < kCopies; ++i)
            EXPECT_EQ(store.getStringForKey("copy" + std::to_string(i)), "1");
    }
}

namespace {

/// The child of the crash test: sets random keys to values that carry a sequence number, and after
/// each set has returned reports "seq key value" on the pipe. Never returns.
[[noreturn]] void crashChild(const std::string& path, int reportFd, uint64_t seq, unsigned seed) {
    std::mt19937 rng(seed);
    SqlitePreferenceStore store(path);
    const char* alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (;; ++seq) {
        std::string key = "k" + std::to_string(rng() % 40);
        std::string value = std::to_string(seq) + "-";
        for (size_t n = rng() % 300; n > 0; --n)
            value += alphabet[rng() % 62];
        store.setStringForKey(key, value);
        std::string line = std::to_string(seq) + " " + key + " " + value + "\n";
        // One line is below PIPE_BUF, so it arrives whole or not at all.
        if (write(reportFd, line.data(), line.size()) != ssize_t(line.size())) _exit(4);
    }
}

uint64_t seqOf(const std::string& value) {
    return std::strtoull(value.c_str(), nullptr, 10);
}

} // namespace

// A child doing random sets is killed with SIGKILL at random moments, many times. After each kill
// every value whose set had returned is there (or the one newer set that was under way when the
// kill came), and the store opens cleanly.
TEST(SqlitePreferenceStoreCrash, EverySetThatReturnedSurvivesSigkill) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    std::mt19937 rng(20240601);
    std::map<std::string, std::string> expected;
    uint64_t nextSeq = 0;
    int reported = 0;
    // At least 40 kills and a few thousand sets; a slow disk gets more rounds, within a time budget.
    constexpr int kMinRounds = 40, kWantedSets = 3000;
    auto budget = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    for (int round = 0;
         round < kMinRounds || (reported < kWantedSets && std::chrono::steady_clock::now() < budget);
         ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            crashChild(path, fds[1], nextSeq, unsigned(round * 7919 + 1));
        }
        close(fds[1]);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        std::string received;
        auto readSome = [&] {
            char buf[8192];
            ssize_t n;
            while ((n = read(fds[0], buf, sizeof buf)) > 0)
                received.append(buf, size_t(n));
            return n;
        };
        auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 + rng() % 70);
        while (std::chrono::steady_clock::now() < killAt) {
            pollfd p{fds[0], POLLIN, 0};
            poll(&p, 1, 1);
            readSome();
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        while (readSome() > 0) {
        }
        close(fds[0]);

        uint64_t lastReported = nextSeq == 0 ? 0 : nextSeq - 1;
        bool any = false;
        std::istringstream lines(received);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream f(line);
            uint64_t seq;
            std::string key, value;
            f >> seq >> key >> value;
            ASSERT_EQ(seqOf(value), seq);
            expected[key] = value;
            lastReported = seq;
            any = true;
            ++reported;
        }
        uint64_t inFlight = any ? lastReported + 1 : nextSeq;

        SqlitePreferenceStore store(path);
        ASSERT_TRUE(store.isPersistent());
        ASSERT_TRUE(store.getBackupPath().empty()) << "round " << round << ": the store did not open cleanly";
        int newer = 0;
        for (auto& [key, value] : expected) {
            std::string got = store.getStringForKey(key);
            if (got == value) continue;
            // The set that was under way when the kill came may have made it; nothing else may differ.
            ASSERT_EQ(seqOf(got), inFlight)
                << "round " << round << " key " << key << ": expected " << value << " got " << got;
            ++newer;
            expected[key] = got;
        }
        ASSERT_LE(newer, 1);
        nextSeq = inFlight + 1;
    }
    EXPECT_GT(reported, 0);
    RecordProperty("sets_reported", reported);
}
