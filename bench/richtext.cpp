// What marked-up text costs: every text of the text table parsed and laid out by a rich-text label at
// width 500, against the same texts measured plainly by the engine's text layout in the same run:
// once as a Text measures them (one line, no width) and once wrapped at 500. Every side starts each
// pass with the text caches emptied, so each measures its texts afresh.
//   bench_richtext [--rounds N] [--passes N]
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/TextRenderer.h"
#include "src/app/config/cssstyle.h"
#include "src/command/language.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/mComponent/LabelElement.h"
#include "src/framework/xml/XMLDecode.h"

#include "bench/Rounds.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using engine::widgets::TextRenderer;
using engine::widgets::TextStyle;

namespace {

constexpr float WIDTH = 500;
constexpr float FONT_SIZE = 24;

// One pass of the rich side: a label per text, laid out at once. Returns the lines made, so the
// work cannot be dropped.
size_t richPass(const std::vector<std::string>& texts, const std::optional<StyleSet>& style) {
    TextRenderer::getInstance().clearCache();
    size_t lines = 0;
    for (const std::string& t : texts) {
        auto label = LabelElement::create(t, FONT_SIZE, DEFAULT_FONT, DEFAULT_COLOR, style);
        label->setDimentWidth(WIDTH);
        label->updataViewRightNow();
        lines += label->lines().size();
    }
    return lines;
}

// The parser alone over every text, for the share of parsing in the rich side.
size_t parsePass(const std::vector<std::string>& texts) {
    size_t records = 0;
    for (const std::string& t : texts)
        records += XMLDecode::decodexml(t).count();
    return records;
}

// One pass of a plain side: each text measured as it stands, markup and all; a width of 0 measures
// it as one line, as a Text does.
size_t plainPass(const std::vector<std::string>& texts, float width) {
    TextRenderer::getInstance().clearCache();
    TextStyle style;
    style.fontName = DEFAULT_FONT;
    style.fontSize = FONT_SIZE;
    style.dimensions = Size(width, 0);
    size_t lines = 0;
    for (const std::string& t : texts)
        lines += TextRenderer::getInstance().layout(t, style).lines.size();
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 15, passes = 5;
    if (!readRoundArgs(argc, argv, rounds, "passes", passes)) return 2;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Director* d = Director::getInstance();
    d->reset();
    d->setWinSize(Size(640, 960));
    d->setRenderer(createNullRenderer(Size(640, 960)));
    FileUtils::getInstance().setResourceRoot(PIPPALO_SOURCE_DIR);
    FileUtils::getInstance().addSearchPath("res");
    // The pictures inside the texts come from this atlas.
    if (!d->getSpriteFrameCache().addSpriteFramesWithFile("images/main.plist"))
        std::fprintf(stderr, "warning: images/main.plist not loaded; pictures measure empty\n");

    language table;
    std::vector<std::string> texts;
    size_t bytes = 0;
    for (auto& [id, text] : table.texts) {
        texts.push_back(text);
        bytes += text.size();
    }
    const std::optional<StyleSet> style = getStyleSet("alter");

    size_t sink = 0;
    for (int w = 0; w < 2; ++w)
        sink += richPass(texts, style) + plainPass(texts, 0) + plainPass(texts, WIDTH) + parsePass(texts);
    // Each side's mean time of a pass in one round.
    auto timed = [&](auto&& pass) {
        auto t0 = Clock::now();
        for (int p = 0; p < passes; ++p)
            sink += pass();
        return secondsSince(t0) / passes;
    };
    std::vector<double> rich, plain, wrapped, parse, ratio, ratioWrapped;
    for (int r = 0; r < rounds; ++r) {
        double b = timed([&] { return plainPass(texts, 0); });
        double bw = timed([&] { return plainPass(texts, WIDTH); });
        double e = timed([&] { return richPass(texts, style); });
        double q = timed([&] { return parsePass(texts); });
        plain.push_back(b);
        wrapped.push_back(bw);
        rich.push_back(e);
        parse.push_back(q);
        ratio.push_back(e / b);
        ratioWrapped.push_back(e / bw);
    }
    std::printf("Every text of the text table (%zu texts, %zu bytes) at width %.0f, %.0f points\n",
                texts.size(), bytes, WIDTH, FONT_SIZE);
    std::printf("median of %d rounds of %d passes; ratio = parsed and laid out / measured plainly\n"
                "(plain: as a Text measures, one line; wrapped: broken at the same width)\n\n",
                rounds, passes);
    std::printf("%12s %12s %12s %14s %8s %14s\n", "plain ms", "wrapped ms", "rich ms", "of it parse ms",
                "ratio", "ratio wrapped");
    std::printf("%12.3f %12.3f %12.3f %14.3f %8.2f %14.2f\n", median(plain) * 1000, median(wrapped) * 1000,
                median(rich) * 1000, median(parse) * 1000, median(ratio), median(ratioWrapped));
    if (sink == 0) std::printf("(nothing was laid out)\n");
    d->reset();
    return 0;
}
