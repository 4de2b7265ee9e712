// The text table: its ids, look-ups by number and by "##" text, placeholders and the failure text.
#include "src/command/language.h"

#include "src/framework/debug/LogCache.h"
#include "src/framework/debug/debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace {

// Loads the table directly, without the system fixture, and gives each test an empty log cache and
// a silent console. The debug flag is global, so it is saved before a test and put back
// afterwards.
class LanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedTag_ = DEBUG_TAG;
        LogCache::getInstance().clear();
        setConsoleSink([](const std::string&) {});
        table = loadLanguageTable();
    }
    void TearDown() override {
        DEBUG_TAG = savedTag_;
        LogCache::getInstance().clear();
        setConsoleSink({});
    }
    // The same object the global Language points to after loading; the fixture only borrows it and
    // does not delete it.
    language* table = nullptr;

  private:
    bool savedTag_ = false;
};

// Every text that a shipped panel or the code asks for by id ("##<id>" in a panel or a literal, or
// a literal id handed to loadLanguage) is in the table; the texts are never empty and carry at
// most three placeholders.
TEST_F(LanguageTest, EveryIdThatAPanelOrTheCodeAsksForIsInTheTable) {
    namespace fs = std::filesystem;
    const fs::path root = PIPPALO_SOURCE_DIR;
    const std::regex panelRef("##([0-9]+)"), codeRef("\"##([0-9]+)|loadLanguage\\(([0-9]+)");
    std::map<int, std::string> asked; // id -> where it was first seen
    auto scan = [&](const fs::path& file, const std::regex& ref) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator m(text.begin(), text.end(), ref), end; m != end; ++m) {
            const std::string id = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
            asked.emplace(std::stoi(id), fs::relative(file, root).string());
        }
    };
    for (const auto& e : fs::recursive_directory_iterator(root / "res"))
        if (e.path().extension() == ".json") scan(e.path(), panelRef);
    for (const char* dir : {"src", "shell"})
        for (const auto& e : fs::recursive_directory_iterator(root / dir))
            if (e.path().extension() == ".cpp" || e.path().extension() == ".h") scan(e.path(), codeRef);
    // The alert's default title and buttons: if the scan found none, it looked in the wrong place.
    ASSERT_TRUE(asked.count(100) && asked.count(101)) << "the scan found " << asked.size() << " ids";
    // The payment time-out notice has no entry on purpose: it shows the failure text with its id.
    const std::set<int> knownMissing = {2368};
    for (const auto& [id, where] : asked)
        EXPECT_EQ(table->texts.count(id), knownMissing.count(id) ? 0u : 1u)
            << "##" << id << " (" << where << ")" << (knownMissing.count(id) ? " is in" : " is not in")
            << " the text table";

    for (auto& [id, text] : table->texts) {
        EXPECT_FALSE(text.empty()) << id;
        for (char n = '4'; n <= '9'; ++n)
            EXPECT_EQ(text.find(std::string("#") + n), std::string::npos) << id;
    }
}

TEST_F(LanguageTest, TextsTheSystemUses) {
    struct Case {
        int id;
        const char* text;
    } cases[] = {{1, "本地化失败，错误代码"},
                 {2, "res/images/icon/head/#1.png"},
                 {100, "提 示"},
                 {101, "知道了"},
                 {102, "确 定"},
                 {103, "取 消"},
                 {991, "松开加载数据"},
                 {513, "名字中不能出现<span class=red> = , / , \\ , % </span>"}};
    for (auto& c : cases)
        EXPECT_EQ(table->texts.at(c.id), c.text) << c.id;
}

TEST_F(LanguageTest, LooksUpByNumberAndByPanelReference) {
    EXPECT_EQ(table->getLanguage("##101"), "知道了");
    EXPECT_EQ(table->getLanguage(101), "知道了");
    EXPECT_EQ(table->getLanguage(std::string("##100")), "提 示");
    EXPECT_EQ(table->getLanguage("LAST 0m0s"), "LAST 0m0s");
    // Only a number or a text starting with "##" is looked up, so "#1" inside other text stays
    // even when an argument is given.
    EXPECT_EQ(table->getLanguage("LAST #1", 5), "LAST #1"); // other texts ignore the arguments
    EXPECT_EQ(table->getLanguage(""), "");
    EXPECT_EQ(table->getLanguage(), "");
}

TEST_F(LanguageTest, FillsPlaceholdersWithTheArgumentsAsTheyAre) {
    EXPECT_EQ(table->getLanguage(2, 5), "res/images/icon/head/5.png");
    EXPECT_EQ(table->getLanguage("##2", "boy"), "res/images/icon/head/boy.png");
    EXPECT_EQ(table->getLanguage(505, 6, 12.5), "密码长度必须为6到12.5位");
    // Arguments are put in as they are and not searched again. Filling one after the other would
    // turn the inserted "#2" into "%1" and show "%1" twice.
    EXPECT_EQ(table->getLanguage(505, "#2", "%1"), "密码长度必须为#2到%1位");
    // A placeholder without an argument stays visible, and the next line shows that surplus
    // arguments are ignored.
    EXPECT_EQ(table->getLanguage(505, 6), "密码长度必须为6到#2位");
    EXPECT_EQ(table->getLanguage(2, 1, 2, 3), "res/images/icon/head/1.png");
    EXPECT_EQ(table->getLanguage(2), "res/images/icon/head/#1.png");
}

TEST_F(LanguageTest, MissingIdGivesTheFailureTextAndOneWarning) {
    // The warning reaches the log cache only with the debug flag on; the last part of this test
    // repeats the look-up with it off.
    DEBUG_TAG = true;
    EXPECT_EQ(table->getLanguage("##2368"), "本地化失败，错误代码2368");
    const auto& warnings = LogCache::getInstance().getCache(DEBUG_WARN);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->msg,
              std::string(LOG_PREFIX) + "<Class Language>,id:< 2368 >is wrong number,can not get info!");
    // Counts entries of all kinds, so the failed look-up leaves the warning and nothing else.
    EXPECT_EQ(LogCache::getInstance().getCache().size(), 1u);

    EXPECT_EQ(table->getLanguage(50000 + 7), "本地化失败，错误代码50007");
    // A fraction is not cut down to id 1, which exists; the number appears in the failure text as
    // given.
    EXPECT_EQ(table->getLanguage(1.5), "本地化失败，错误代码1.5");

    DEBUG_TAG = false;
    LogCache::getInstance().clear();
    // The player still gets the failure text with debugging off; only the log entry is left out.
    EXPECT_EQ(table->getLanguage(2368), "本地化失败，错误代码2368");
    EXPECT_TRUE(LogCache::getInstance().getCache().empty());
}

TEST_F(LanguageTest, LoadingAgainReadsTheTableAfresh) {
    // Changes the table in memory only, so a load that handed back the old contents would show
    // "changed".
    table->texts[101] = "changed";
    language* again = loadLanguageTable();
    EXPECT_EQ(Language, again);
    EXPECT_EQ(again->getLanguage(101), "知道了");
    // A newly constructed table serves as the reference, so every text is compared and not just
    // the altered one.
    EXPECT_EQ(again->texts, language().texts);
}

TEST_F(LanguageTest, GlobalFunctionsUseTheGlobalTable) {
    EXPECT_EQ(getLanguage(101), "知道了");
    EXPECT_EQ(getLanguage(2, {"7"}), "res/images/icon/head/7.png");
    EXPECT_EQ(translateText("##103"), "取 消");
    EXPECT_EQ(translateText("btn"), "btn");
    // Clearing the pointer shows that the global functions do not need an earlier load.
    Language = nullptr; // not loaded yet: built on first use
    EXPECT_EQ(translateText("##102"), "确 定");
    EXPECT_NE(Language, nullptr);
}

} // namespace
