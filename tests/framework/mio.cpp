// File functions against a scratch folder, and the parts of paths.
#include "src/framework/mio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the file functions on real files in a scratch folder that is made before a test and deleted
// after it. The process id in the folder's name keeps test processes running side by side from
// sharing files. The path splitting at the end works on plain text and needs no folder.
class MioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("mio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(MioTest, WriteReadSizeAndExists) {
    // The length is passed because the zero byte would otherwise end the text after "a". Zero,
    // line feed and 0xff must all come back unchanged.
    const std::string bytes("a\0b\n\xff", 5);
    const std::string path = file("data.bin");
    EXPECT_FALSE(mio::exists(path));
    EXPECT_FALSE(mio::readfile(path).has_value());
    EXPECT_FALSE(mio::filesize(path).has_value());

    ASSERT_TRUE(mio::writefile(path, bytes));
    EXPECT_TRUE(mio::exists(path));
    EXPECT_EQ(mio::readfile(path), bytes);
    EXPECT_EQ(mio::filesize(path), 5u);

    ASSERT_TRUE(mio::writefile(path, "xy", "ab"));
    EXPECT_EQ(mio::readfile(path), bytes + "xy");
    ASSERT_TRUE(mio::writefile(path, "new")); // the default mode truncates
    EXPECT_EQ(mio::readfile(path), "new");
    // An empty file reads as an empty string, which differs from the missing value a nonexistent
    // file gives.
    ASSERT_TRUE(mio::writefile(path, ""));
    EXPECT_EQ(mio::readfile(path), "");
    EXPECT_EQ(mio::filesize(path), 0u);
}

TEST_F(MioTest, FailuresAreReportedAndLoseNothing) {
    const std::string path = file("keep.txt");
    ASSERT_TRUE(mio::writefile(path, "kept"));
    EXPECT_FALSE(mio::writefile(path, "lost", "r"));   // a read-only stream takes no bytes
    EXPECT_FALSE(mio::writefile(path, "lost", "x"));   // not an open mode
    EXPECT_FALSE(mio::writefile(path, "lost", "w+x")); // nor is this
    // The refused writes must not have truncated the file on their way to failing.
    EXPECT_EQ(mio::readfile(path), "kept");
    // Missing parent folders are not created, so the write fails.
    EXPECT_FALSE(mio::writefile(file("no/such/dir.txt"), "x"));
    EXPECT_FALSE(mio::readfile(dir.string()).has_value()); // a folder opens but is no file to read
}

TEST(Mio, Pathinfo) {
    // The name is cut at its first dot, so "a.b.png" gives "a" and ".b.png", and ".hidden" has an
    // empty basename. Dots in the folder part do not count, as "a.d/b" shows.
    struct Case {
        const char* path;
        const char *dirname, *filename, *basename, *extname;
    } cases[] = {{"res/images/a.b.png", "res/images/", "a.b.png", "a", ".b.png"},
                 {"file", "", "file", "file", ""},
                 {"dir/", "dir/", "", "", ""},
                 {".hidden", "", ".hidden", "", ".hidden"},
                 {"/abs/x.png", "/abs/", "x.png", "x", ".png"},
                 {"a.d/b", "a.d/", "b", "b", ""}};
    for (auto& c : cases) {
        auto info = mio::pathinfo(c.path);
        EXPECT_EQ(info.dirname, c.dirname) << c.path;
        EXPECT_EQ(info.filename, c.filename) << c.path;
        EXPECT_EQ(info.basename, c.basename) << c.path;
        EXPECT_EQ(info.extname, c.extname) << c.path;
    }
}

} // namespace
