// Configuration records from keyed tables, lists keyed by position, and a table file.
#include "src/framework/config/BaseConfig.h"
#include "common/FrameworkFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

struct ItemConfig : Class<"ItemConfig", BaseConfig> {
    std::string configPath() const override { return "test/items"; }
};
struct LevelConfig : Class<"LevelConfig", BaseConfig> {
    std::string configPath() const override { return "test/levels"; }
};
// Takes its table from a file chosen at run time. make builds the instance itself, so the test
// sets the shared fileName beforehand; a path set on an instance takes precedence.
struct FileConfig : Class<"FileConfig", BaseConfig> {
    std::string path;
    std::string configPath() const override { return path.empty() ? fileName() : path; }
    static std::string& fileName() {
        static std::string f;
        return f;
    }
};

class ConfigTest : public testing_support::FrameworkTest {
  protected:
    ConfigTest() {
        BaseConfig::clearTables();
        // An object table: records are found by their text key. The shield has no "desc", which
        // shows what a missing field gives.
        BaseConfig::registerTable("test/items", Value::parse(R"({
            "1": {"sid": 1, "name": "sword", "desc": "sharp", "stats": {"atk": 5}},
            "2": {"sid": 2, "name": "shield"}
        })"));
        // An array table: the sids 101 and 102 differ from the positions 1 and 2, so a lookup by
        // one cannot pass for the other.
        BaseConfig::registerTable("test/levels", Value::parse(R"([
            {"sid": 101, "name": "meadow"},
            {"sid": 102, "name": "cave", "desc": "dark"}
        ])"));
    }
    ~ConfigTest() override { BaseConfig::clearTables(); }
};

TEST_F(ConfigTest, AnInstanceCopiesTheEntryOfItsId) {
    auto sword = BaseConfig::make<ItemConfig>(1);
    EXPECT_EQ(sword.getName(), "sword");
    EXPECT_EQ(sword.getDesc(), "sharp");
    EXPECT_EQ(sword.getSid(), 1);
    EXPECT_EQ(sword.get("stats")["atk"], 5);
    // A number and its text form find the same entry.
    EXPECT_EQ(BaseConfig::make<ItemConfig>("2").getName(), "shield");
    EXPECT_TRUE(BaseConfig::make<ItemConfig>(2).getDesc().is_null());
}

TEST_F(ConfigTest, AListIsKeyedByPositionAndSearchedBySid) {
    // Positions count from 1, so 2 is the second entry, "cave".
    EXPECT_EQ(BaseConfig::make<LevelConfig>(2).getName(), "cave");
    // No entry is at position 101, so the record is found by its sid field instead.
    auto bySid = BaseConfig::make<LevelConfig>(101);
    EXPECT_EQ(bySid.getName(), "meadow");
    EXPECT_EQ(bySid.getSid(), 101);
    auto all = BaseConfig::getAllConfig<LevelConfig>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].getName(), "meadow");
    EXPECT_EQ(all[1].getDesc(), "dark");
    EXPECT_EQ(BaseConfig::getAllConfig<ItemConfig>().size(), 2u);
}

TEST_F(ConfigTest, FailuresLogAndLeaveAnEmptyInstance) {
    DEBUG_TAG = true;
    std::vector<std::string> lines;
    setConsoleSink([&](const std::string& l) { lines.push_back(l); });
    // A null id and an unknown id both give an empty instance, but each logs its own message, one
    // line per failure.
    auto none = BaseConfig::make<ItemConfig>(Value());
    auto missing = BaseConfig::make<ItemConfig>(99);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(missing.getName().is_null());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "<ItemConfig>:config data instantiation fail! sid is invalid");
    EXPECT_EQ(lines[1],
              "config data instantiation fail!   config path : <test/items> ;class :<ItemConfig>; sid : 99");
}

TEST_F(ConfigTest, GetConfigReadsThroughWithoutCopying) {
    ConfigView view = BaseConfig::getConfig<ItemConfig>(1);
    EXPECT_EQ(view.get("name"), "sword");
    // The new value stays in the view, which reads it back first; a fresh instance still gets
    // "sword" from the table.
    view.set("name", "renamed");
    EXPECT_EQ(view.get("name"), "renamed");
    EXPECT_EQ(BaseConfig::make<ItemConfig>(1).getName(), "sword") << "the table is untouched";
    // A view of an unknown id has no fields at all, not even the sid it was asked for.
    ConfigView absent = BaseConfig::getConfig<ItemConfig>(77);
    EXPECT_FALSE(absent.has("name"));
    EXPECT_FALSE(absent.has("sid"));
}

TEST_F(ConfigTest, ATableFileIsReadOnceAndBrokenOnesGiveNothing) {
    // The process id keeps test runs that share the temporary directory from overwriting each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() / ("pippalo-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string good = (dir / "good.json").string(), bad = (dir / "bad.json").string();
    std::ofstream(good) << R"({"7": {"sid": 7, "name": "from file"}})";
    std::ofstream(bad) << "{not json";
    FileConfig::fileName() = good;
    EXPECT_EQ(BaseConfig::make<FileConfig>(7).getName(), "from file");
    // Rewritten after the first load: the new text must not show up, since a loaded table is not
    // read again.
    std::ofstream(good) << R"({"7": {"sid": 7, "name": "changed"}})";
    EXPECT_EQ(BaseConfig::make<FileConfig>(7).getName(), "from file") << "tables are shared once loaded";
    // A different path is a different table, so this one is loaded despite the cached one, and its
    // broken text gives an empty record and an empty list.
    FileConfig::fileName() = bad;
    EXPECT_TRUE(BaseConfig::make<FileConfig>(7).empty());
    EXPECT_TRUE(BaseConfig::getAllConfig<FileConfig>().empty());
    std::filesystem::remove_all(dir);
}

// A table nested without end, or holding a number beyond a double, is refused as a whole and named on
// the console, never read into values that later overflow the stack.
TEST_F(ConfigTest, TooDeepOrOutOfRangeTablesAreRefusedNamingTheFile) {
    auto dir = std::filesystem::temp_directory_path() / ("pippalo-config-deep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string deep = (dir / "deep.json").string(), huge = (dir / "huge.json").string(),
                fine = (dir / "fine.json").string();
    // Already two levels deep, the outer object and the record, before the brackets are added. The
    // brackets are closed properly, so depth is the only reason to refuse the file.
    std::string nested = R"({"7": {"sid": 7, "name": "deep", "more": )";
    for (int i = 0; i < 100000; ++i)
        nested += "[";
    for (int i = 0; i < 100000; ++i)
        nested += "]";
    std::ofstream(deep) << nested << "}}";
    // A double ends near 1.8e308, so 1e999 does not fit. One such field is enough to refuse the
    // whole table, even though the name is readable.
    std::ofstream(huge) << R"({"7": {"sid": 7, "name": "huge", "size": 1e999}})";
    std::string limit = R"({"7": {"sid": 7, "name": "fine", "more": )";
    // The two enclosing objects count as well: with a limit of 64, 62 arrays plus 2 objects reach
    // exactly the deepest table still accepted.
    for (int i = 0; i < BaseConfig::MAX_TABLE_DEPTH - 2; ++i)
        limit += "[";
    for (int i = 0; i < BaseConfig::MAX_TABLE_DEPTH - 2; ++i)
        limit += "]";
    std::ofstream(fine) << limit << "}}";
    for (const auto& [path, why] : {std::pair{deep, "nested deeper than 64 levels"},
                                    std::pair{huge, "not valid JSON (or a number beyond a double)"}}) {
        FileConfig::fileName() = path;
        EXPECT_TRUE(BaseConfig::make<FileConfig>(7).empty());
        // Looks through all warnings, since each refused file adds its own and the position does
        // not matter.
        EXPECT_TRUE(std::any_of(app.warnings().begin(), app.warnings().end(), [&](const std::string& w) {
            return w == "configuration table " + path + ": " + why;
        })) << path;
    }
    FileConfig::fileName() = fine;
    EXPECT_EQ(BaseConfig::make<FileConfig>(7).getName(), "fine");
    std::filesystem::remove_all(dir);
}

} // namespace
