// The framework's fixture: a headless engine with the framework loaded and no game, an in-memory
// preference store, a fixed calendar clock, and small test services answering in the game's place.
#pragma once

#include "common/HeadlessServicesTest.h"
#include "common/RecordingSound.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Platform.h"
#include "engine/widgets/PanelReader.h"
#include "native/Clock.h"
#include "native/JniHelperManager.h"
#include "native/PreferenceStore.h"
#include "src/framework/DisplayPools.h"
#include "src/framework/GameServices.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/Timer.h"
#include "src/framework/debug/debug.h"
#include "src/framework/functions.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

/// A game's answers from small tables a test may change: a handful of texts with their numbered
/// placeholders, the "alter" style set, panels read from the files named here, random numbers from a
/// fixed seed, and network notices handed to a hook.
class TestGameServices : public GameServices {
  public:
    /// Texts by id, among them the ones the framework's components ask for; "#1" to "#9" stand for
    /// the arguments.
    std::map<int, std::string> texts = {
        {100, "提 示"}, {101, "知道了"}, {102, "确 定"}, {103, "取 消"}, {991, "松开加载数据"},
    };
    /// Style sets by name; "alter" serves the alert and the scrolling message.
    std::map<std::string, StyleSet> styles = {
        {"alter",
         {{"red", {std::nullopt, std::nullopt, COLOR_RED}},
          {"green", {std::nullopt, std::nullopt, COLOR_GRASS_GREEN}}}},
    };
    /// Panel files by panel name, read afresh for every panel asked for.
    std::map<std::string, std::string> panels;
    /// Receives the network layer's notices; without one they are dropped.
    std::function<void(int code)> onNotice;

    std::shared_ptr<engine::widgets::Widget> createPanel(const std::string& name) override {
        auto it = panels.find(name);
        return it == panels.end() ? nullptr : engine::widgets::PanelReader::load(it->second);
    }
    std::optional<int> random(int n) override {
        if (n < 1) return std::nullopt;
        return int(generator() % unsigned(n)) + 1; // our own mapping: the same draws with any library
    }
    std::string text(double id, const std::vector<std::string>& args) override {
        auto it = id == std::floor(id) && std::fabs(id) < 1e9 ? texts.find(int(id)) : texts.end();
        if (it == texts.end()) return {};
        std::string out;
        const std::string& t = it->second;
        for (size_t i = 0; i < t.size(); ++i) {
            bool placeholder = t[i] == '#' && i + 1 < t.size() && t[i + 1] >= '1' && t[i + 1] <= '9' &&
                               size_t(t[i + 1] - '0') <= args.size();
            if (placeholder) {
                out += args[size_t(t[++i] - '1')];
            } else {
                out += t[i];
            }
        }
        return out;
    }
    std::string translate(const std::string& text, const std::vector<std::string>& args) override {
        if (text.rfind("##", 0) != 0) return text;
        std::optional<double> id = parseNumber(std::string_view(text).substr(2));
        return id ? this->text(*id, args) : text;
    }
    std::optional<StyleSet> styleSet(const std::string& name) override {
        auto it = styles.find(name);
        if (it == styles.end()) return std::nullopt;
        return it->second;
    }
    void connectionNotice(int code) override {
        if (onNotice) onNotice(code);
    }

  private:
    std::mt19937 generator{0};
};

/// A gtest fixture standing the framework up at a design height (960 unless a test says otherwise)
/// with TestGameServices installed as the game's side.
class FrameworkTest : public HeadlessServicesTest {
  protected:
    explicit FrameworkTest(int height = 960) : HeadlessServicesTest(height) {
        // The framework's part of the start-up: global settings, then empty named timers and pools.
        initGlobalEnum();
        stopalltimer();
        DisplayPools::clearPool();
        // The framework's own pictures (the debug button) lie under src/, the shared ones under res/.
        engine::FileUtils::getInstance().addSearchPath("src");
        engine::FileUtils::getInstance().addSearchPath("res");
        GameServices::setInstance(services);
    }
    ~FrameworkTest() override { GameServices::setInstance(nullptr); }

    std::shared_ptr<TestGameServices> services = std::make_shared<TestGameServices>();
};

} // namespace testing_support
