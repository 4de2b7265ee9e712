// Whole-file writes: a file is there complete or not at all, links are never followed, and a disk
// that takes no more bytes (a file size limit stands in for a full disk) is an error, never a
// silently empty file.
#include "engine/base/DurableFile.h"

#include "common/FullDisk.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

/// A fresh folder removed at the end of the test.
struct Folder {
    std::string path;
    Folder() {
        // mkdtemp creates the folder and overwrites the six X's in place, so it needs a writable
        // string of its own.
        std::string tmpl = (fs::temp_directory_path() / "pippalo-durable-XXXXXX").string();
        path = mkdtemp(tmpl.data()) ? tmpl : "";
    }
    ~Folder() {
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // the destructor, which would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    // Counts what lies directly in the folder, files and links alike, so a forgotten temporary
    // file shows up.
    size_t entries() const {
        return size_t(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
    }
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Must be larger than what FullDisk lets through, or the writes that are meant to fail would
// succeed.
const std::string kPicture(5000, 'p');

} // namespace

TEST(DurableFile, ReplacingWritesTheWholeFileAndReplacesALinkWithoutFollowingIt) {
    Folder dir;
    std::string path = dir.file("shot.png");
    std::string error;
    ASSERT_TRUE(engine::writeFileReplacing(path, "old", error)) << error;
    ASSERT_TRUE(engine::writeFileReplacing(path, kPicture, error)) << error;
    EXPECT_EQ(contents(path), kPicture);

    std::string target = dir.file("target");
    std::ofstream(target) << "keep";
    std::string link = dir.file("link.png");
    fs::create_symlink(target, link);
    ASSERT_TRUE(engine::writeFileReplacing(link, kPicture, error)) << error;
    EXPECT_EQ(contents(target), "keep");
    // symlink_status looks at the name itself; status would follow a link and see a regular file
    // either way.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    EXPECT_EQ(dir.entries(), 3u) << "no temporary file is left";
}

TEST(DurableFile, AFullDiskIsAnErrorAndLeavesTheOldFileAndNoTemporary) {
    Folder dir;
    std::string path = dir.file("shot.png");
    std::string error;
    ASSERT_TRUE(engine::writeFileReplacing(path, "old", error));
    // Declared outside the block so that the limit is lifted again before anything is checked or
    // printed.
    bool ok;
    {
        testing_support::FullDisk full;
        ok = engine::writeFileReplacing(path, kPicture, error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // The old bytes survive only if the new ones are written elsewhere and take over the name once
    // they are complete.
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

    // The name is taken although its target does not exist. fs::exists follows links and would say
    // no, so that check could not tell that the name is in use.
    std::string dangling = dir.file("dangling.png");
    fs::create_symlink(dir.file("nowhere"), dangling);
    EXPECT_EQ(engine::createFileExclusively(dangling, kPicture, error), engine::CreateResult::Exists);
    EXPECT_FALSE(fs::exists(dir.file("nowhere"))) << "a dangling link is not followed";

    std::string fresh = dir.file("fresh.png");
    EXPECT_EQ(engine::createFileExclusively(fresh, kPicture, error), engine::CreateResult::Created) << error;
    EXPECT_EQ(contents(fresh), kPicture);

    std::string failing = dir.file("failing.png");
    engine::CreateResult r;
    {
        // No file had this name before, so after the failure the name must be free again.
        testing_support::FullDisk full;
        r = engine::createFileExclusively(failing, kPicture, error);
    }
    EXPECT_EQ(r, engine::CreateResult::Failed);
    EXPECT_FALSE(fs::exists(failing)) << "no half-written file is left";
}
