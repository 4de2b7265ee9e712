// The shipped assets: every atlas loads with every frame the game names, every image decodes at its
// expected size, every sound is a playable MP3 of the right length, the armature registers, and every
// panel loads and holds the widgets the scenes look up.
#include "common/Headless.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/PanelReader.h"
#include "engine/widgets/Widget.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using testing_support::Backend;
using testing_support::Headless;

namespace {

// Full path for files the tests open themselves with std::ifstream. Names handed to the engine
// stay relative and do not go through here.
std::string src(const std::string& rel) {
    return std::string(PIPPALO_SOURCE_DIR) + "/" + rel;
}

// Both ends are included, and from greater than to gives an empty list. Only numbers below 10 are
// padded: "action_fire_" from 1 to 6 with twoDigits gives action_fire_01.png to
// action_fire_06.png, while "main_ball_" without it runs from main_ball_1.png to main_ball_16.png.
std::vector<std::string> numbered(const std::string& prefix, int from, int to, const std::string& suffix,
                                  bool twoDigits = false) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) {
        std::string n = std::to_string(i);
        if (twoDigits && i < 10) n = "0" + n;
        out.push_back(prefix + n + suffix);
    }
    return out;
}

// Every frame the game and the framework look up, by atlas.
std::map<std::string, std::vector<std::string>> atlasFrames() {
    std::vector<std::string> main = numbered("main_ball_", 1, 16, ".png");
    for (int i = 1; i <= 4; ++i) {
        main.push_back("main_gun_" + std::to_string(i) + "_down.png");
        main.push_back("main_gun_" + std::to_string(i) + "_top.png");
    }
    for (const char* f :
         {"main_item_8.png", "main_item_2.png", "main_item_22.png", "main_item_11.png", "main_bar_3.png",
          "main_btn_14.png", "main_btn_15.png", "main_prop_img_01.png", "main_prop_img_02.png",
          "main_prop_img_06.png", "main_prop_img_07.png", "v.png", "progress_energy.png",
          "progress_statu_bg.png", "progress_energy_bg_light.png", "public_icon_diamond_01.png"})
        main.push_back(f);
    // Together with 14 and 15 above, this covers both pictures of every button pair whose sizes
    // are compared further down.
    for (auto& f : numbered("main_btn_", 24, 31, ".png"))
        main.push_back(f);
    return {
        {"res/images/main.plist", main},
        {"res/images/actionfire.plist", numbered("action_fire_", 1, 6, ".png", true)},
        {"res/images/font.plist", {"font_06.png", "font_28.png"}},
        {"res/images/start.plist", {"start_progress_bar.png", "start_progress_bg.png"}},
        {"res/images/tips.plist",
         {"tips_panel_1.png", "tips_closebutton_1.png", "tips_button_1.png", "tips_button_2.png",
          "tips_button_3.png"}},
        {"res/images/loading.plist",
         {"public_loading_background.png", "public_loading_light.png", "public_loading_panel.png",
          "public_arrow.png"}},
    };
}

// Has to return void because ASSERT_TRUE returns from the function it stands in. A failure
// therefore ends this helper and leaves the later atlases unloaded, but the calling test goes on.
void loadAllAtlases() {
    auto& cache = Director::getInstance()->getSpriteFrameCache();
    for (auto& [plist, frames] : atlasFrames())
        ASSERT_TRUE(cache.addSpriteFramesWithFile(plist)) << plist;
}

// An unknown frame gives (-1, -1), which no wanted size equals. Two missing frames would equal
// each other, so tests comparing one frame with another rely on EveryAtlasHoldsEveryNamedFrame for
// their presence.
Size frameSize(const std::string& name) {
    auto f = Director::getInstance()->getSpriteFrameCache().getSpriteFrameByName(name);
    return f ? f->originalSize : Size(-1, -1);
}

// The widgets each panel must hold, under the names the scenes and views look them up by.
const std::map<std::string, std::vector<std::string>>& panelWidgets() {
    // Built on the first call and shared afterwards. A name added here is also checked for its
    // kind by its prefix, see expectedKind().
    static const std::map<std::string, std::vector<std::string>> table = {
        {"Begin_Panel", {"btn_play", "Image_1", "btn_moreGame", "btn_act", "btn_install"}},
        {"Prop_Panel",
         {"label_score", "label_powertime", "label_coin", "btn_play", "btn_getitem", "btn_addPower",
          "btn_back"}},
        {"Fight_Panel",
         {"Image_5", "label_score", "label_time", "bar_fever", "prop_bg1", "prop_bg2", "btn_Pause"}},
        {"luckPanel",
         {"img_luck", "label_coin", "btn_start", "btn_back", "btn_buy1", "btn_buy2", "btn_buy3"}},
        {"Pause_Panel", {"btn_close", "btn_retire", "btn_bgmon", "btn_bgmoff", "btn_seon", "btn_seoff"}},
        {"Result_Panel", {"btn_ok", "label_score", "label_combo", "label_coin", "btn_tw"}},
        {"buyPower_Panel", {"img_title", "btn_close", "btn_ok"}},
        {"Option_Panel",
         {"btn_close", "btn_bgmon", "btn_bgmoff", "btn_seon", "btn_seoff", "btn_jp", "btn_en"}},
        {"treatyPanel", {"btn_lookgy", "btn_ok"}},
    };
    return table;
}

// The files of a panel: the tall-screen variant exists for the four full-screen panels.
std::vector<std::string> panelFiles(const std::string& panel) {
    std::vector<std::string> files{"res/" + panel + ".json"};
    // luckPanel gives res/luckPanel.json and res/luckPanel_1136.json, Pause_Panel only
    // res/Pause_Panel.json. The tests recognise the tall variant by "_1136" in the name and then
    // expect a height of 1136 instead of 960.
    if (panel == "Begin_Panel" || panel == "Prop_Panel" || panel == "Fight_Panel" || panel == "luckPanel")
        files.push_back("res/" + panel + "_1136.json");
    return files;
}

// The kind a widget must be for what the code does with it.
widgets::WidgetKind expectedKind(const std::string& name) {
    // rfind() with position 0 can match only at the very start, so this is a "begins with" test.
    if (name.rfind("btn_", 0) == 0) return widgets::WidgetKind::Button;
    if (name.rfind("label_", 0) == 0) return widgets::WidgetKind::Text;
    if (name.rfind("bar_", 0) == 0) return widgets::WidgetKind::LoadingBar;
    // Everything without one of the three prefixes must be an image: img_luck, Image_5 and
    // prop_bg1 all end here.
    return widgets::WidgetKind::ImageView;
}

// A file that cannot be opened gives no bytes, which mp3Seconds() answers with nothing.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Seconds of audio in an MP3 with an encoder info header (frames x 1152 samples, less the delay and
// padding the header records); nothing when the file is not such an MP3.
std::optional<double> mp3Seconds(const std::vector<uint8_t>& b) {
    size_t i = 0;
    // An ID3v2 tag may come before the audio. Its size is stored as four groups of 7 bits and
    // leaves out the tag's own 10-byte header: size bytes 0, 0, 2, 1 mean 2 x 128 + 1 = 257, so
    // the first frame is at 267.
    if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
        i = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    // A frame starts with eleven set bits: a full 0xff and the top three bits of the next byte.
    // The length check also catches a tag size that points past the end.
    if (i + 4 > b.size() || b[i] != 0xff || (b[i + 1] & 0xe0) != 0xe0) return std::nullopt;
    // Both version bits set mean MPEG-1. The sample rates and side-information sizes used below
    // hold for that version only, so others are refused.
    bool mpeg1 = (b[i + 1] & 0x18) == 0x18;
    int rateIndex = (b[i + 2] >> 2) & 3;
    static const int rates1[] = {44100, 48000, 32000};
    // Index 3 is reserved and would read past the three rates.
    if (!mpeg1 || rateIndex == 3) return std::nullopt;
    bool mono = ((b[i + 3] >> 6) & 3) == 3;
    // The info header follows the 4-byte frame header and the side information, 17 bytes for mono
    // and 32 otherwise. A stereo file without an ID3 tag has it at offset 36.
    size_t tag = i + 4 + (mono ? 17 : 32);
    // Twelve bytes are the name, the flags and the frame count, so the reads up to tag + 11 stay
    // inside the file.
    if (tag + 12 > b.size()) return std::nullopt;
    std::string id(b.begin() + long(tag), b.begin() + long(tag) + 4);
    if (id != "Xing" && id != "Info") return std::nullopt;
    // Numbers here are stored with the high byte first. Bit 0 of the flags says that a frame count
    // follows; without it no length can be worked out.
    uint32_t flags = uint32_t(b[tag + 4]) << 24 | b[tag + 5] << 16 | b[tag + 6] << 8 | b[tag + 7];
    if (!(flags & 1)) return std::nullopt;
    uint32_t frames = uint32_t(b[tag + 8]) << 24 | b[tag + 9] << 16 | b[tag + 10] << 8 | b[tag + 11];
    // For example, 1000 frames are 1152000 samples, about 26.1 seconds at 44100 Hz.
    double samples = double(frames) * 1152.0;
    // the encoder's delay and padding, 12 bits each, after the LAME version string
    size_t lame = tag + 8 + 4 + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    // The offset skips only the optional fields the flags announce: with all four low flags set it
    // is tag + 120. Without the letters the length stays uncorrected. The size check covers the
    // last byte read, lame + 23.
    if (lame + 24 <= b.size() && b[lame] == 'L' && b[lame + 1] == 'A') {
        size_t d = lame + 21;
        // Two 12-bit numbers share three bytes: 0x24, 0x05, 0x40 give a delay of 576 and a padding
        // of 1344, so 1920 samples come off.
        int delay = b[d] << 4 | b[d + 1] >> 4, padding = (b[d + 1] & 0x0f) << 8 | b[d + 2];
        samples -= delay + padding;
    }
    return samples / rates1[rateIndex];
}

} // namespace

// GoogleTest builds a new fixture for every test, so each one gets its own Headless. Tests that
// need frames load the atlases themselves and do not count on an earlier test.
class AssetsTest : public ::testing::Test {
  protected:
    Headless app{Backend::Null, 960};
};

TEST_F(AssetsTest, EveryAtlasHoldsEveryNamedFrame) {
    auto& cache = Director::getInstance()->getSpriteFrameCache();
    for (auto& [plist, frames] : atlasFrames()) {
        // An atlas that does not load ends the test, while missing frames are only noted, so one
        // run lists them all.
        ASSERT_TRUE(cache.addSpriteFramesWithFile(plist)) << plist;
        for (auto& f : frames)
            EXPECT_TRUE(cache.getSpriteFrameByName(f)) << f << " is missing from " << plist;
    }
    // The message after << is evaluated only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(app.warnings().empty()) << app.warnings().front();
}

TEST_F(AssetsTest, FramesHaveTheSizesTheGameRelies) {
    loadAllAtlases();
    // a ball fired 30 units above the bottom edge must not touch it
    for (auto& f : numbered("main_ball_", 1, 16, ".png")) {
        Size s = frameSize(f);
        EXPECT_GT(s.width, 0) << f;
        // The ball's centre is 30 above the edge, so half its width has to stay below 30: a width
        // of 58 leaves 1 unit, 60 would touch.
        EXPECT_LT(s.width, 60) << f;
    }
    struct Want {
        const char* frame;
        float w, h;
    };
    for (const Want& want : {
             Want{"main_item_8.png", 90, 90},    // an effect at (45, 45) sits at the whirlpool's centre
             Want{"tips_panel_1.png", 583, 621}, // the alert lays its parts out on this size
             Want{"public_loading_panel.png", 640, 88}, // stretched through its cap insets 315, 40, 10, 8
             Want{"start_progress_bar.png", 84, 28},    // cap insets 25, 9, 34, 10
             Want{"start_progress_bg.png", 84, 28},
         }) {
        Size s = frameSize(want.frame);
        EXPECT_EQ(s.width, want.w) << want.frame;
        EXPECT_EQ(s.height, want.h) << want.frame;
    }
    // the two halves of a cannon are drawn at one point
    for (int i = 1; i <= 4; ++i) {
        Size down = frameSize("main_gun_" + std::to_string(i) + "_down.png");
        Size top = frameSize("main_gun_" + std::to_string(i) + "_top.png");
        EXPECT_EQ(down.width, top.width);
        EXPECT_EQ(down.height, top.height);
    }
    // the wall is upright: turned 90 degrees it closes the top
    Size wall = frameSize("main_item_11.png");
    // A wall 20 wide, for instance, has to be more than 200 high.
    EXPECT_GT(wall.height, wall.width * 10);
    // the clock's normal and red pictures replace each other in place
    EXPECT_EQ(frameSize("main_item_2.png").width, frameSize("main_item_22.png").width);
    // Pairs that replace each other in the option view: 28 with 15 and 29 with 14 for sound, 24
    // with 30 and 25 with 31 for the language. The pause view uses the sound pairs too.
    for (auto [a, b] :
         {std::pair{"main_btn_28.png", "main_btn_15.png"}, std::pair{"main_btn_29.png", "main_btn_14.png"},
          std::pair{"main_btn_24.png", "main_btn_30.png"}, std::pair{"main_btn_25.png", "main_btn_31.png"},
          std::pair{"main_btn_26.png", "main_btn_27.png"}}) {
        EXPECT_EQ(frameSize(a).width, frameSize(b).width) << a << " and " << b << " swap on one button";
        EXPECT_EQ(frameSize(a).height, frameSize(b).height) << a << " and " << b << " swap on one button";
    }
}

TEST_F(AssetsTest, ImagesDecodeAtTheirSizes) {
    struct Want {
        std::string file;
        int w, h; // 0: any size
    };
    std::vector<Want> wants = {
        {"res/images/main_bg.jpg", 640, 960},
        {"res/images/main_bg_1136.jpg", 640, 1136},
        {"res/images/main_fever_bg.jpg", 640, 960},
        {"res/images/main_fever_bg_1136.jpg", 640, 1136},
        {"res/images/logo.png", 0, 0},
        {"res/images/Background.jpg", 0, 0},
        {"res/images/item1.png", 0, 0},
        {"src/framework/debug/brenqist_debugbutton.png", 0, 0},
        {"res/images/bmpfont/font_bmg_01.png", 280, 34},
        {"res/images/bmpfont/font_fh_add_01.png", 55, 74},
    };
    for (auto& f : numbered("res/images/icon/prop_", 1, 12, ".png"))
        wants.push_back({f, 0, 0});
    // The buy-energy view puts the player's language into the path of la_font_05.png, so each
    // language the options offer needs its folder in this list.
    for (const char* lang : {"jp", "en"})
        for (const char* f : {"la_font_02.png", "la_font_05.png"})
            wants.push_back({std::string("res/images/language/") + lang + "/" + f, 0, 0});
    for (auto& f : numbered("res/images/bmpfont/font_combo_num_", 1, 6, ".png", true))
        wants.push_back({f, 550, 74});
    for (auto& f : numbered("res/images/bmpfont/font_combo_text_", 1, 6, ".png", true))
        wants.push_back({f, 0, 0});
    // Looked up as the game looks them up: the debug button lives under res/ by the name the
    // framework asks for.
    FileUtils::getInstance().setSearchPaths({"src", "res"});
    auto& textures = Director::getInstance()->getTextureCache();
    for (auto& want : wants) {
        std::string error;
        auto tex = textures.tryAddImage(want.file, error);
        // Ends the test at the first image that fails, because tex is used right below; error
        // carries the reason.
        ASSERT_TRUE(tex) << want.file << ": " << error;
        // A width of 0 switches off both checks, so the height of such an entry is never read.
        if (want.w) {
            EXPECT_EQ(tex->getPixelsWide(), want.w) << want.file;
            EXPECT_EQ(tex->getPixelsHigh(), want.h) << want.file;
        }
    }
}

TEST_F(AssetsTest, SoundsAreMp3sOfTheirLengths) {
    struct Want {
        const char* name;
        double minSeconds, maxSeconds;
    };
    // The bounds are seconds and both count as allowed.
    for (const Want& want :
         {Want{"fight", 20, 40}, Want{"background", 20, 40}, Want{"fever", 10, 40}, Want{"result", 1, 8},
          Want{"click", 0.02, 0.5}, Want{"item", 0.1, 1.5}, Want{"peng", 0.1, 1.0}, Want{"zhuan", 2.8, 3.3},
          Want{"jin", 0.1, 1.5}, Want{"hua", 0.1, 1.0}}) {
        std::string rel = std::string("res/sound/") + want.name + ".mp3";
        auto seconds = mp3Seconds(readBytes(src(rel)));
        // This has to be an ASSERT: the lines below read the value, and the tempo comparison after
        // the loop relies on fight and background having passed here.
        ASSERT_TRUE(seconds) << rel << " is not an MP3 with an encoder info header";
        EXPECT_GE(*seconds, want.minSeconds) << rel;
        EXPECT_LE(*seconds, want.maxSeconds) << rel;
        // The length comes from the header alone; this call is what shows that the sound itself
        // decodes.
        EXPECT_TRUE(AudioEngine::getInstance().preloadEffect(rel)) << rel << " does not decode";
    }
    // the fight music is livelier than the background music: same loop shape, faster tempo, so shorter
    EXPECT_LT(*mp3Seconds(readBytes(src("res/sound/fight.mp3"))),
              *mp3Seconds(readBytes(src("res/sound/background.mp3"))));
    AudioEngine::getInstance().end();
}

TEST_F(AssetsTest, TheBlackHoleArmatureLoopsItsFirstMovement) {
    // Registering the file comes first: the data and the armature are then found by the name
    // "xuanzhuan", without path or extension.
    ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("res/images/xuanzhuan.ExportJson"));
    auto data = ArmatureDataManager::getInstance().getArmatureData("xuanzhuan");
    ASSERT_TRUE(data);
    // Guards movements[0] in the next line, the same movement that playWithIndex(0) starts below.
    ASSERT_FALSE(data->movements.empty());
    EXPECT_TRUE(data->movements[0].loop);
    auto arm = Armature::create("xuanzhuan");
    ASSERT_FALSE(arm->getBones().empty());
    arm->getAnimation()->playWithIndex(0);
    // Checked after creating and playing, so a warning from either step fails the test.
    EXPECT_TRUE(app.warnings().empty()) << app.warnings().front();
    // The manager is a shared instance, so what this test registered is taken out again.
    ArmatureDataManager::getInstance().removeArmatureFileInfo("res/images/xuanzhuan.ExportJson");
}

TEST_F(AssetsTest, EveryPanelLoadsWithTheWidgetsItsSceneLooksUp) {
    // Panels can use pictures from the atlases, so the frames have to be in the cache before a
    // panel is built.
    loadAllAtlases();
    for (auto& [panel, names] : panelWidgets()) {
        for (auto& file : panelFiles(panel)) {
            std::ifstream in(src(file));
            ASSERT_TRUE(in) << file;
            // With exceptions switched off a broken file gives a discarded value, and the failure
            // can name the file.
            auto json = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(json.is_discarded()) << file << " is not JSON";
            // Warnings add up over all panels. Comparing the count before and after the load ties
            // a new one to this file.
            size_t before = app.warnings().size();
            Size design;
            auto root = widgets::PanelReader::load(file, &design);
            ASSERT_TRUE(root) << file;
            EXPECT_EQ(app.warnings().size(), before) << file << ": " << app.warnings().back();
            bool tall = file.find("_1136") != std::string::npos;
            // Only a panel of full width must also have the full height: 960, or 1136 for the tall
            // variant. Narrower pop-ups may have any height here.
            if (root->getContentSize().width >= 640) {
                EXPECT_EQ(root->getContentSize().height, tall ? 1136 : 960) << file;
            }
            for (auto& name : names) {
                auto w = root->getWidgetByName(name);
                // Stops before the next line uses a widget that was not found.
                ASSERT_TRUE(w) << file << " lacks " << name;
                EXPECT_EQ(w->getKind(), expectedKind(name)) << file << ": " << name;
            }
        }
    }
}

TEST_F(AssetsTest, TheWheelStartsAtAWholeSegment) {
    loadAllAtlases();
    for (auto& file : panelFiles("luckPanel")) {
        auto root = widgets::PanelReader::load(file);
        ASSERT_TRUE(root) << file;
        auto wheel = root->getWidgetByName("img_luck");
        ASSERT_TRUE(wheel);
        float r = wheel->getRotation();
        // Segments are 30 degrees wide, twelve to a turn. A start at 60 or -90 leaves no remainder
        // and passes; 45 leaves 15 and fails. Multiples of 30 are exact in a float, so comparing
        // with zero needs no tolerance.
        EXPECT_EQ(std::fmod(r, 30.0f), 0.0f) << file;
        // the icons sit at radius 225 from the wheel image's centre: the image must hold them
        EXPECT_GE(wheel->getContentSize().width / 2, 225 + 40) << file;
    }
}

TEST_F(AssetsTest, PanelsFitTheScreen) {
    loadAllAtlases();
    for (auto& [panel, names] : panelWidgets()) {
        for (auto& file : panelFiles(panel)) {
            auto root = widgets::PanelReader::load(file);
            ASSERT_TRUE(root);
            bool tall = file.find("_1136") != std::string::npos;
            Size s = root->getContentSize();
            // Upper limits for every panel, pop-ups included, whereas the loading test demands the
            // exact height of full-width panels.
            EXPECT_LE(s.width, 640) << file;
            EXPECT_LE(s.height, tall ? 1136 : 960) << file;
            // every looked-up widget lies inside its panel
            for (auto& name : names) {
                auto w = root->getWidgetByName(name);
                Vec2 p = w->getPosition();
                // Only the widget's position is tested, not its extent, and the borders count as
                // inside: in a panel of 640 by 960, (640, 0) passes and (641, 0) fails.
                EXPECT_TRUE(p.x >= 0 && p.x <= s.width && p.y >= 0 && p.y <= s.height)
                    << file << ": " << name;
            }
        }
    }
}
