// What the UI layer costs: a text label's first draw (layout and rasterising) against its cached
// redraw, and a frame of a 40-widget panel (with a list laid out every frame) against the same
// images drawn as bare sprites, measured in the same run on the software renderer.
//   bench_ui [--rounds N] [--frames N]
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/TextRenderer.h"

#include "bench/Rounds.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::widgets;

namespace {

// 40 characters: Latin, Chinese and Japanese mixed, so both the sans and the CJK font are used.
const char* const TEXT = "Score 得点 1250 - 今日もがんばろう! Level 5 关卡 OK";

void addFrame(const std::string& name, int w, int h, Color4B c) {
    auto f = SpriteFrame::fromTexture(Texture::solid(w, h, c));
    f->name = name;
    Director::getInstance()->getSpriteFrameCache().addSpriteFrame(f, name);
}

// One frame: a fresh label of the text, drawn; with `cold` the text cache is emptied first.
double labelFrame(Node& holder, bool cold) {
    if (cold) TextRenderer::getInstance().clearCache();
    auto t0 = Clock::now();
    holder.removeAllChildren();
    auto l = Label::createWithSystemFont(TEXT, "Helvetica", 28);
    l->setPosition(320, 480);
    holder.addChild(l);
    Director::getInstance()->drawScene();
    return secondsSince(t0);
}

// Where the 40 images of the panel go, and which frame each shows.
struct Place {
    const char* frame;
    Vec2 pos;
};
std::vector<Place> layoutPlaces() {
    std::vector<Place> out;
    for (int i = 0; i < 20; ++i)
        out.push_back({"icon.png", Vec2(40 + (i % 10) * 60, 900 - (i / 10) * 60)});
    for (int i = 0; i < 10; ++i)
        out.push_back({"btn.png", Vec2(100 + (i % 2) * 300, 760 - (i / 2) * 60)});
    return out;
}

// The panel: 20 image views, 10 buttons, and a list of 10 buttons laid out again every frame.
struct PanelLoop {
    ScenePtr scene = Scene::create();
    ListViewPtr list;
    PanelLoop() {
        auto root = Layout::create();
        root->setContentSize(Size(640, 960));
        for (const Place& p : layoutPlaces()) {
            WidgetPtr w;
            if (std::string(p.frame) == "btn.png")
                w = Button::create(p.frame, "", "", TextureResType::Plist);
            else
                w = ImageView::create(p.frame, TextureResType::Plist);
            w->setPosition(p.pos);
            root->addChild(w);
        }
        list = ListView::create();
        // Tall enough to show all its items, so both sides draw the same pictures.
        list->setContentSize(Size(140, 560));
        list->setPosition(490, 20);
        list->setItemsMargin(8);
        for (int i = 0; i < 10; ++i)
            list->pushBackCustomItem(Button::create("btn.png", "", "", TextureResType::Plist));
        root->addChild(list);
        scene->addChild(root);
    }
    void frame() {
        list->doLayout();
        Director::getInstance()->mainLoop(1.0 / 60);
    }
};

// The same images as plain sprites at the same places (the list's visible items included).
struct BareLoop {
    ScenePtr scene = Scene::create();
    BareLoop(const PanelLoop& panel) {
        for (const Place& p : layoutPlaces()) {
            auto s = Sprite::createWithSpriteFrameName(p.frame);
            s->setPosition(p.pos);
            scene->addChild(s);
        }
        for (auto& item : panel.list->getItems()) {
            auto s = Sprite::createWithSpriteFrameName("btn.png");
            s->setPosition(item->convertToWorldSpace(Vec2(60, 24)));
            scene->addChild(s);
        }
    }
    void frame() { Director::getInstance()->mainLoop(1.0 / 60); }
};

} // namespace

int main(int argc, char** argv) {
    int rounds = 15, frames = 20;
    if (!readRoundArgs(argc, argv, rounds, "frames", frames)) return 2;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Director* d = Director::getInstance();
    d->reset();
    d->setWinSize(Size(640, 960));
    // Every frame is drawn whole: the frames measured here change nothing, and redrawing only what
    // changed would draw nothing at all.
    auto renderer = std::make_unique<SoftRenderer>(Size(640, 960));
    renderer->setRedrawChangesOnly(false);
    d->setRenderer(std::move(renderer));
    addFrame("icon.png", 48, 48, Color4B(250, 180, 40, 230));
    addFrame("btn.png", 120, 48, Color4B(90, 200, 70, 230));

    // --- text ---
    auto textScene = Scene::create();
    auto holder = Node::create();
    textScene->addChild(holder);
    d->runWithScene(textScene);
    for (int w = 0; w < 3; ++w)
        labelFrame(*holder, true), labelFrame(*holder, false);
    std::vector<double> cold, warm, ratio;
    for (int r = 0; r < rounds; ++r) {
        double c = 0, h = 0;
        for (int f = 0; f < frames; ++f)
            c += labelFrame(*holder, true);
        for (int f = 0; f < frames; ++f)
            h += labelFrame(*holder, false);
        cold.push_back(c / frames);
        warm.push_back(h / frames);
        ratio.push_back(c / h);
    }
    std::printf(
        "A 40-character Latin/CJK label at 28 points, made and drawn in a frame (software renderer)\n");
    std::printf("median of %d rounds of %d frames; ratio = first draw / cached redraw\n\n", rounds, frames);
    std::printf("%16s %16s %8s\n", "first draw ms", "cached ms", "ratio");
    std::printf("%16.3f %16.3f %8.1f\n\n", median(cold) * 1000, median(warm) * 1000, median(ratio));

    // --- panel ---
    PanelLoop panel;
    BareLoop bare(panel);
    std::vector<double> eng, raw, pr;
    auto run = [&](const ScenePtr& s, auto& loop) {
        d->replaceScene(s);
        loop.frame(); // the switch happens inside this frame
        auto t0 = Clock::now();
        for (int f = 0; f < frames; ++f)
            loop.frame();
        return secondsSince(t0) / frames;
    };
    for (int w = 0; w < 2; ++w)
        run(panel.scene, panel), run(bare.scene, bare);
    for (int r = 0; r < rounds; ++r) {
        double e = run(panel.scene, panel);
        double b = run(bare.scene, bare);
        eng.push_back(e);
        raw.push_back(b);
        pr.push_back(e / b);
    }
    std::printf(
        "A frame of a 40-widget panel (list laid out every frame) against the same 40 images as sprites\n");
    std::printf("median of %d rounds of %d frames; ratio = panel / bare sprites\n\n", rounds, frames);
    std::printf("%16s %16s %8s\n", "panel ms", "sprites ms", "ratio");
    std::printf("%16.3f %16.3f %8.2f\n", median(eng) * 1000, median(raw) * 1000, median(pr));
    d->reset();
    return 0;
}
