// Fuzz target for the markup parser and the rich-text layout: any text parses, every record it gives
// is well formed, and a label lays it out at a few widths into lines that show every run of it.
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/Text.h"
#include "fuzz/FuzzTarget.h"
#include "src/framework/mComponent/LabelElement.h"
#include "src/framework/xml/XMLDecode.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what, const Value& rec) {
    std::fprintf(stderr, "markup parser: %s in %s\n", what,
                 rec.dump(-1, ' ', false, Value::error_handler_t::replace).c_str());
    std::abort();
}

void check(const Value& rec) {
    if (!rec.is_object()) fail("a record that is no map", rec);
    for (auto it = rec.begin(); it != rec.end(); ++it) {
        const std::string& key = it.key();
        const Value& v = it.value();
        if (key == "text" || key == "src" || key == "class" || key == "name" || key == "e") {
            if (!v.is_string()) fail("a text field that is no text", rec);
        } else if (key == "linefeed") {
            if (!v.is_boolean()) fail("a line feed that is no flag", rec);
        } else if (key == "id_") {
            if (!v.is_number_integer() || (v.get<long long>() < 1 && v.get<long long>() != -1))
                fail("a bad id", rec);
        } else if (key == "size" || key == "align" || key == "imgtype") {
            if (!v.is_number() || !std::isfinite(v.get<double>()))
                fail("a number field that is no number", rec);
        } else if (key == "color") {
            if (!v.is_array() || v.size() != 3) fail("a colour that is no RGB triple", rec);
            for (auto& c : v)
                if (!c.is_number_integer() || c.get<int>() < 0 || c.get<int>() > 255)
                    fail("a colour channel", rec);
        } else if (!v.is_string()) {
            fail("another attribute that is no text", rec);
        }
    }
}

// A headless director once per process: the label's layout reaches the scheduler and the fonts.
bool setUpEngine() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    d->setWinSize(engine::Size(640, 960));
    d->setRenderer(engine::createNullRenderer(engine::Size(640, 960)));
    // Missing pictures are the normal case here; their warnings would only slow the runs down.
    engine::setWarningSink([](const std::string&) {});
    return true;
}

// Very narrow (a character per line), a panel's width, and no width at all.
constexpr float WIDTHS[] = {1, 120, 500, LabelElement::NO_WIDTH};

// Every run of text, in order, as the parser gives it: what the lines must show between them. A
// record with a picture source shows the picture, whatever text it carries.
std::string shownText(const Stack<Value>& recs) {
    std::string all;
    for (auto& rec : recs.items())
        if (auto it = rec.find("text"); it != rec.end() && it->is_string() && !rec.contains("src"))
            all += it->get<std::string>();
    return all;
}

void layOut(std::string_view text, const Stack<Value>& recs) {
    static const bool ready = setUpEngine();
    (void)ready;
    const std::string expected = shownText(recs);
    auto label = LabelElement::create(std::string(text), 24);
    for (float w : WIDTHS) {
        label->setDimentWidth(w);
        label->updataViewRightNow();
        engine::Size block = label->getSize();
        if (!std::isfinite(block.width) || !std::isfinite(block.height) || block.height < 0)
            fail("a text block of no real size", Value(std::string(text)));
        std::string shown;
        for (auto& line : label->lines()) {
            if (!std::isfinite(line->currentWidth) || line->currentWidth < 0)
                fail("a line of no real width", Value(std::string(text)));
            for (auto& item : line->getChildren())
                if (auto t = std::dynamic_pointer_cast<engine::widgets::Text>(item)) shown += t->getString();
        }
        // Breaking lines may move text to another line, never lose or double it.
        if (shown != expected)
            fail("laid-out text that differs from the parsed text", Value(std::string(text)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Stack<Value> first = XMLDecode::decodexml(text);
    for (auto& rec : first.items())
        check(rec);
    // The same text always gives the same number of records (only the ids differ between parses).
    if (XMLDecode::decodexml(text).count() != first.count()) fail("a second parse that differs", Value());
    layOut(text, first);
    return 0;
}
