// Whole-file writes: a file is there complete or not at all, links are never followed, and a disk
// that takes no more bytes (a file size limit stands in for a full disk) is an error, never a
// silently empty file.
#include "engine/base/DurableFile.h"

#include "common/FullDisk.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

/// A fresh folder removed at the end of the test.
struct Folder {
    std::string path;
    Folder() {
        // mkdtemp replaces the six X characters in the string itself, so it needs a writable
        // buffer, and each test gets a folder of its own. When it fails, path stays empty.
        std::string tmpl = (fs::temp_directory_path() / "pippalo-durable-XXXXXX").string();
        path = mkdtemp(tmpl.data()) ? tmpl : "";
    }
    ~Folder() {
        // With an error code remove_all reports a failed removal there instead of throwing, which
        // a destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    // Counts the names directly in the folder, links included and subfolders not entered, so a
    // temporary file left behind by a write shows up as one too many.
    size_t entries() const {
        return size_t(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
    }
};

// Reads in binary, byte for byte. A file that cannot be opened gives an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Much longer than the short texts it replaces, and long enough that the write overruns the limit
// in the full-disk tests.
const std::string kPicture(5000, 'p');

} // namespace

TEST(DurableFile, ReplacingWritesTheWholeFileAndWritesThroughALink) {
    Folder dir, other;
    std::string path = dir.file("shot.png");
    std::string error;
    // The first call creates the file, the second replaces one that is already there.
    ASSERT_TRUE(engine::writeFileReplacing(path, "old", error)) << error;
    ASSERT_TRUE(engine::writeFileReplacing(path, kPicture, error)) << error;
    EXPECT_EQ(contents(path), kPicture);

    // A link is followed, through a chain and to a file not there yet; the picture is made in the
    // target's folder, and the links stay links.
    std::string target = other.file("target.png");
    std::ofstream(target) << "old";
    std::string link = dir.file("link.png"), chain = dir.file("chain.png");
    fs::create_symlink(target, link);
    // A relative link is resolved from the folder holding the link, not from the working
    // directory. The chain therefore runs chain.png, link.png, then target.png in the other
    // folder.
    fs::create_symlink("link.png", chain);
    ASSERT_TRUE(engine::writeFileReplacing(chain, kPicture, error)) << error;
    EXPECT_EQ(contents(target), kPicture);
    // Renaming a finished file onto the link's own name would turn the link into a regular file,
    // so the links are checked as well as the contents.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(chain));
    std::string dangling = dir.file("dangling.png");
    // Both folders lie side by side in the temporary directory, so going up one level from the
    // link reaches the other folder. new.png does not exist yet and must be created there.
    fs::create_symlink("../" + fs::path(other.path).filename().string() + "/new.png", dangling);
    ASSERT_TRUE(engine::writeFileReplacing(dangling, "new", error)) << error;
    EXPECT_EQ(contents(other.file("new.png")), "new");
    EXPECT_TRUE(fs::is_symlink(dangling));
    // Four names here: shot.png, link.png, chain.png and dangling.png. The other folder holds
    // target.png and new.png. The loop link is made only after this count.
    EXPECT_EQ(dir.entries(), 4u) << "no temporary file is left";
    EXPECT_EQ(other.entries(), 2u) << "no temporary file is left";

    std::string loop = dir.file("loop.png");
    // A link to itself never reaches a file, so the write has to give up with an error rather than
    // follow it forever or replace it.
    fs::create_symlink("loop.png", loop);
    EXPECT_FALSE(engine::writeFileReplacing(loop, kPicture, error));
    EXPECT_TRUE(fs::is_symlink(loop));
}

// What is there and is no regular file is never replaced, also behind a link.
TEST(DurableFile, ReplacingRefusesAnythingButARegularFile) {
    Folder dir;
    std::string fifo = dir.file("fifo"), folder = dir.file("folder"), sock = dir.file("sock");
    // Opening a FIFO for writing normally blocks until a reader comes, so a writer that opened it
    // before checking its type could hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
    // Binding is what creates the socket's entry in the folder. The entry stays after the
    // descriptor is closed and goes with the folder.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::vector<std::string> targets = {fifo, folder, sock};
    std::string device = dir.file("device");
    // Making a device node usually needs privileges, so this target joins the list only when the
    // call succeeds. A failed call leaves no entry, which keeps the final count equal to
    // targets.size().
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0) targets.push_back(device);
    fs::create_symlink(fifo, dir.file("to-fifo"));
    targets.push_back(dir.file("to-fifo"));
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        struct stat before {};
        // lstat looks at the name itself, so for to-fifo the two records compare the link, not the
        // FIFO behind it.
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        std::string error;
        EXPECT_FALSE(engine::writeFileReplacing(target, kPicture, error));
        EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
        struct stat after {};
        ASSERT_EQ(::lstat(target.c_str(), &after), 0);
        // A file renamed over the target would bring another inode, even if its type and
        // permissions were the same.
        EXPECT_EQ(after.st_ino, before.st_ino) << "left as it was";
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    ::close(s);
    EXPECT_EQ(dir.entries(), targets.size()) << "no temporary file is left";
}

TEST(DurableFile, AFullDiskIsAnErrorAndLeavesTheOldFileAndNoTemporary) {
    Folder dir;
    std::string path = dir.file("shot.png");
    std::string error;
    ASSERT_TRUE(engine::writeFileReplacing(path, "old", error));
    bool ok;
    {
        // The limit covers only this one write. The old file is written before it, and the checks
        // run after the block has ended.
        testing_support::FullDisk full;
        ok = engine::writeFileReplacing(path, kPicture, error);
    }
    EXPECT_FALSE(ok);
    // The message has to name the file that was asked for, so the caller can tell which write
    // failed.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(dir.entries(), 1u) << "no temporary file is left";
}

TEST(DurableFile, ExclusiveCreationNeverOpensWhatIsThereAndCleansUpAFailure) {
    Folder dir;
    std::string error;
    std::string taken = dir.file("taken.png");
    std::ofstream(taken) << "mine";
    EXPECT_EQ(engine::createFileExclusively(taken, kPicture, error), engine::CreateResult::Exists);
    EXPECT_EQ(contents(taken), "mine");

    std::string dangling = dir.file("dangling.png");
    fs::create_symlink(dir.file("nowhere"), dangling);
    // The name is taken although the link leads nowhere. A check that follows links, such as
    // fs::exists, would call it free.
    EXPECT_EQ(engine::createFileExclusively(dangling, kPicture, error), engine::CreateResult::Exists);
    EXPECT_FALSE(fs::exists(dir.file("nowhere"))) << "a dangling link is not followed";

    std::string fresh = dir.file("fresh.png");
    EXPECT_EQ(engine::createFileExclusively(fresh, kPicture, error), engine::CreateResult::Created) << error;
    EXPECT_EQ(contents(fresh), kPicture);

    std::string failing = dir.file("failing.png");
    engine::CreateResult r;
    {
        testing_support::FullDisk full;
        r = engine::createFileExclusively(failing, kPicture, error);
    }
    // Failed is kept apart from Exists: the name was free, but the bytes could not be written. A
    // partial file left there would make the next attempt answer Exists.
    EXPECT_EQ(r, engine::CreateResult::Failed);
    EXPECT_FALSE(fs::exists(failing)) << "no half-written file is left";
}
