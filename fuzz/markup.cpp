// Fuzz target for the markup parser: any text parses, and every record it gives is well formed.
#include "src/framework/xml/XMLDecode.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what, const Value& rec) {
    std::fprintf(stderr, "markup parser: %s in %s\n", what, rec.dump().c_str());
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Stack<Value> first = XMLDecode::decodexml(text);
    for (auto& rec : first.items())
        check(rec);
    // The same text always gives the same number of records (only the ids differ between parses).
    if (XMLDecode::decodexml(text).count() != first.count()) fail("a second parse that differs", Value());
    return 0;
}
