// A damaged asset never hangs the game nor passes for success: a panel it cannot read stops it with
// exit code 1 naming the file, a broken armature or a panel lacking a widget the game uses is named
// on the console and the game goes on without it.
#include "engine/base/Log.h"
#include "native/NativeTestUtil.h"
#include "shell/App.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using native_test::TempDir;
namespace fs = std::filesystem;

namespace {

/// A resource folder that links to every shipped asset but the ones replaced, and runs the game there.
class DamagedGame {
  public:
    /// `replace` maps a path under res/ to a function of its shipped text giving the damaged text.
    explicit DamagedGame(const std::map<std::string, std::string (*)(std::string)>& replace) {
        const fs::path shipped = fs::path(PIPPALO_SOURCE_DIR) / "res";
        fs::create_directories(fs::path(root_.path()) / "res");
        for (auto& e : fs::recursive_directory_iterator(shipped)) {
            fs::path rel = fs::relative(e.path(), shipped), to = fs::path(root_.path()) / "res" / rel;
            if (e.is_directory()) {
                fs::create_directories(to);
            } else if (auto r = replace.find(rel.string()); r != replace.end()) {
                std::ifstream in(e.path(), std::ios::binary);
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                std::ofstream(to, std::ios::binary) << r->second(text);
            } else {
                fs::create_symlink(e.path(), to);
            }
        }
    }

    /// Runs the executable's entry in that folder; the warnings are collected.
    int run(std::vector<std::string> args) {
        args.insert(args.end(), {"--headless", "--data-dir", data_.path(), "--clock", "1700000000"});
        resetGameInit();
        play::resetInstance();
        // The game takes its assets from the folder PIPPALO_DATA names.
        setenv("PIPPALO_DATA", root_.path().c_str(), 1);
        native_test::Warnings w;
        std::ostringstream o, e;
        int rc = shell::runShell(args, o, e);
        unsetenv("PIPPALO_DATA");
        out = o.str();
        err = e.str();
        warnings = w.lines();
        return rc;
    }
    bool warned(const std::string& part) const {
        for (auto& l : warnings)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string out, err;
    std::vector<std::string> warnings;

  private:
    TempDir root_, data_;
};

std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

} // namespace

TEST(BrokenAssets, AnUnreadablePanelStopsTheGameWithExit1NamingTheFile) {
    DamagedGame game({{"Begin_Panel.json", [](std::string t) {
                           return replaceFirst(t, "\"designSize\"", "\"x\": 1e999, \"designSize\"");
                       }}});
    EXPECT_EQ(game.run({"--autoplay", "--games", "1", "--seconds", "600"}), 1);
    EXPECT_TRUE(game.warned("panel res/Begin_Panel.json: unreadable JSON")) << game.err;
    EXPECT_NE(game.err.find("pippalo: the panel res/Begin_Panel.json cannot be read"), std::string::npos)
        << game.err;
    EXPECT_EQ(game.out.find("game 1 over"), std::string::npos);
}

TEST(BrokenAssets, ABrokenArmatureOrAMissingWidgetIsNamedAndTheGameGoesOn) {
    DamagedGame game(
        {{"images/xuanzhuan.ExportJson",
          [](std::string t) { return replaceFirst(t, "\"frameRate\"", "\"x\": 1e999, \"frameRate\""); }},
         {"Fight_Panel.json",
          [](std::string t) { return replaceFirst(t, "\"label_time\"", "\"label_gone\""); }}});
    EXPECT_EQ(game.run({"--autoplay", "--games", "1", "--seconds", "600"}), 0) << game.err;
    EXPECT_TRUE(game.warned("armature: \"res/images/xuanzhuan.ExportJson\" is malformed"));
    EXPECT_TRUE(game.warned("'Fight_Panel' has no widget 'label_time' that the game looks up"));
    EXPECT_NE(game.out.find("autoplay: game 1 over"), std::string::npos) << game.out;
}
