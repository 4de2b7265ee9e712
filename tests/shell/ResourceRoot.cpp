// Finding the assets: PIPPALO_DATA alone when set, else share/pippalo beside an installed executable,
// else the source tree for an executable inside the build folder; every miss names where it looked.
#include "shell/ResourceRoot.h"

#include "native/NativeTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>

using native_test::TempDir;
using shell::findResourceRoot;

namespace {

namespace fs = std::filesystem;

/// A prefix with an installed game (prefix/bin, prefix/share/pippalo/res), a build folder and a
/// source tree with its res/.
struct Trees {
    // tmp has to be declared first: members are initialised in order of declaration, and the paths
    // below are built from it.
    TempDir tmp;
    std::string prefix = tmp.file("prefix"), build = tmp.file("build"), source = tmp.file("source");
    std::string installedExe = prefix + "/bin/pippalo", builtExe = build + "/pippalo";
    std::string installed = prefix + "/share/pippalo";
    // Only folders are made. The two executables exist as paths alone, and the folders with a res/
    // in them are installed and source.
    Trees() {
        fs::create_directories(installed + "/res");
        fs::create_directories(prefix + "/bin");
        fs::create_directories(build + "/tests");
        fs::create_directories(source + "/res");
    }
};

TEST(ResourceRoot, LooksInOrderAndStopsAtTheFirstFolderWithAssets) {
    Trees t;
    // root is empty when no place has the assets. tried lists the places looked at, in order, up
    // to and including the one that was chosen.
    struct Case {
        const char* what;
        std::string env, exe, root;
        std::vector<std::string> tried;
    };
    // The first guess is share/pippalo beside the executable's own folder: build/pippalo gives
    // share/pippalo directly under tmp, and build/tests/shell_tests gives build/share/pippalo. The
    // source tree is tried next only for executables inside build. The path buildx/pippalo begins
    // with the same characters but is another folder, so a plain text prefix would not do.
    const std::vector<Case> cases = {
        {"installed", "", t.installedExe, t.installed, {t.installed}},
        {"PIPPALO_DATA wins", t.source, t.installedExe, t.source, {t.source}},
        {"build tree", "", t.builtExe, t.source, {t.tmp.file("share/pippalo"), t.source}},
        {"tests in the build tree",
         "",
         t.build + "/tests/shell_tests",
         t.source,
         {t.build + "/share/pippalo", t.source}},
        {"elsewhere: no source tree", "", t.tmp.file("elsewhere/pippalo"), "", {t.tmp.file("share/pippalo")}},
        {"a sibling named like the build folder is not inside it",
         "",
         t.build + "x/pippalo",
         "",
         {t.tmp.file("share/pippalo")}},
        {"PIPPALO_DATA without res/: no other place", t.prefix, t.installedExe, "", {t.prefix}},
    };
    for (auto& c : cases) {
        // An empty env in the table stands for a variable that is not set and is passed as null;
        // the check after the loop covers a variable set to empty text.
        auto s = findResourceRoot(c.env.empty() ? nullptr : c.env.c_str(), c.exe, t.build, t.source);
        EXPECT_EQ(s.root, c.root) << c.what;
        EXPECT_EQ(s.tried, c.tried) << c.what;
    }
    EXPECT_EQ(findResourceRoot("", t.installedExe, t.build, t.source).root, t.installed) << "empty is unset";
}

TEST(ResourceRoot, ARelativePippaloDataIsTakenFromTheWorkingFolder) {
    Trees t;
    auto old = fs::current_path();
    fs::current_path(t.tmp.path());
    auto s = findResourceRoot("prefix/share/pippalo/", t.builtExe, t.build, t.source);
    // The working folder belongs to the whole process, so it is put back before anything is
    // checked.
    fs::current_path(old);
    // The expected path is made canonical because the temporary folder may be reached through a
    // symbolic link. The trailing slash of the input must be gone from the result.
    EXPECT_EQ(s.root, fs::weakly_canonical(t.installed).string());
}

TEST(ResourceRoot, TheErrorSaysWhereItLookedAndWhatToDo) {
    Trees t;
    auto lone = findResourceRoot(nullptr, t.tmp.file("lone/pippalo"), t.build, t.source);
    EXPECT_EQ(lone.error(), "the game's data (its res/ folder) is not in " + t.tmp.file("share/pippalo") +
                                "; set PIPPALO_DATA to the folder that holds res/");
    // With PIPPALO_DATA set, the message names only that folder, since no other place is tried.
    // The prefix has its res/ deeper down, in share/pippalo, and that does not count.
    auto env = findResourceRoot(t.prefix.c_str(), t.installedExe, t.build, t.source);
    EXPECT_EQ(env.error(), "PIPPALO_DATA is " + t.prefix + ", which holds no res/ folder of the game's data");
}

} // namespace
