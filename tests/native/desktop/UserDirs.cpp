// Where the game keeps its data when the environment names no home: a folder of this user's own.
#include "native/desktop/UserDirs.h"

#include "native/NativeTestUtil.h"
#include "native/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

/// Sets or unsets environment variables while it lives.
class Env {
  public:
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Env() {
        for (auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

TEST(UserDirs, WithoutAHomeTheDataFolderIsThisUsersOwnAndNobodyElsesTemporaryFolder) {
    native_test::TempDir tmp;
    Env env;
    env.set("HOME", nullptr);
    env.set("XDG_DATA_HOME", nullptr);
    env.set("TMPDIR", tmp.path().c_str());
    native::settings().dataDir.clear();
    const std::string own = tmp.file("pippalo-" + std::to_string(geteuid()));

    std::string dir = native::desktop::dataDir();
    EXPECT_EQ(dir, own);
    EXPECT_TRUE(S_ISDIR(modeOf(dir)));
    EXPECT_EQ(modeOf(dir) & 0777, 0700u);
    EXPECT_EQ(native::desktop::dataDir(), own) << "the same folder every time";

    // A name that someone else took first (here a link to elsewhere) is never followed.
    fs::remove(own);
    native_test::TempDir elsewhere;
    fs::create_directory_symlink(elsewhere.path(), own);
    std::string other = native::desktop::dataDir();
    EXPECT_NE(other, own);
    EXPECT_NE(fs::canonical(other), fs::canonical(elsewhere.path()));
    EXPECT_EQ(modeOf(other) & 0777, 0700u);
    fs::remove_all(other);
}
