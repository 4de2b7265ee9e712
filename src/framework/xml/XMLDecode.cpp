// The walk over the bracket positions, tag reading, and the splitting of runs at line feeds.
#include "src/framework/xml/XMLDecode.h"

#include <optional>
#include <vector>

struct XMLDecode::Parse {
    std::string_view src;
    Stack<XMLElement> open;
    Stack<Value> out;
    // A closed paragraph: the next run starts a new line.
    bool pendingBreak = false;

    // Splits the record's text at line feeds: the first piece stays in the record, every further
    // non-empty piece (and the piece after the last line feed) becomes a record of its own on a new
    // line, so several line feeds in a row give one line break.
    void processLineFeeds(size_t index) {
        Value& rec = *out.getStackIndex(index);
        if (pendingBreak) {
            rec["linefeed"] = true;
            pendingBreak = false;
        }
        if (!rec.contains("text") || !rec["text"].is_string()) return;
        std::string text = rec["text"].get<std::string>();
        if (text.find('\n') == std::string::npos) return;
        std::vector<std::string> pieces;
        size_t start = 0;
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            pieces.push_back(text.substr(start, nl - start));
        pieces.push_back(text.substr(start));

        // Copies are collected first: appending to the output would move the record being split.
        bool met = false;
        std::vector<Value> extra;
        auto copyWith = [&](const std::string& piece) {
            Value c = rec;
            c["linefeed"] = true;
            c["text"] = piece;
            extra.push_back(std::move(c));
        };
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            const std::string& p = pieces[i];
            if (!met) {
                if (p.empty()) {
                    rec["linefeed"] = true;
                } else {
                    rec["text"] = p;
                    met = true;
                }
            } else if (!p.empty()) {
                copyWith(p);
            }
        }
        if (!met)
            rec["text"] = pieces.back();
        else
            copyWith(pieces.back());
        for (auto& e : extra)
            out.push(std::move(e));
    }

    void addContent(std::string_view run) {
        if (run.empty()) return;
        std::string text(run);
        Value* last = out.getStacktop();
        if (XMLElement* top = open.getStacktop()) {
            const Value& id = top->content_["id_"];
            if (last && last->contains("id_") && (*last)["id_"] == id) {
                (*last)["text"] =
                    (*last)["text"].is_string() ? (*last)["text"].get<std::string>() + text : text;
            } else {
                Value rec = top->content_;
                rec["text"] = text;
                top->content_.erase("linefeed");
                out.push(std::move(rec));
            }
        } else if (last && last->contains("id_") && (*last)["id_"] == -1) {
            (*last)["text"] = (*last)["text"].is_string() ? (*last)["text"].get<std::string>() + text : text;
            last->erase("id_");
        } else {
            out.push(Value{{"text", text}, {"id_", -1}});
        }
        processLineFeeds(out.count());
    }

    XMLElement readTag(std::string_view inner) {
        XMLElement el;
        auto fail = [&] {
            el.error_ = true;
            el.text = "<" + std::string(inner) + ">";
        };
        size_t space = inner.find(' ');
        el.setXMLType__(std::string(inner.substr(0, space)));
        if (el.error_) {
            fail();
            return el;
        }
        if (space == std::string_view::npos) return el;
        std::string_view rest = inner.substr(space + 1);
        size_t pos = 0;
        while (pos <= rest.size()) {
            size_t next = rest.find(' ', pos);
            std::string_view item =
                rest.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos);
            if (!item.empty() && !el.setKeyValue__(std::string(item))) {
                fail();
                return el;
            }
            if (next == std::string_view::npos) break;
            pos = next + 1;
        }
        return el;
    }

    void handleTag(XMLElement el) {
        if (el.error_) {
            addContent(el.text);
            return;
        }
        if (el.type_ < 0) {
            XMLElement* top = open.getStacktop();
            if (top && top->checkMatching__(el)) {
                bool paragraph = top->type_ == XMLElement::TYPE_P;
                open.pop();
                if (paragraph) pendingBreak = true;
            }
            return;
        }
        if (XMLElement* top = open.getStacktop()) top->reflection__(el);
        if (el.complete_) {
            // A picture right after a closed paragraph starts the new line itself, as a run would.
            if (pendingBreak) {
                el.content_["linefeed"] = true;
                pendingBreak = false;
            }
            out.push(el.content_);
        } else {
            open.push(std::move(el));
        }
    }

    void run() {
        std::vector<size_t> lt, gt;
        for (size_t i = 0; i < src.size(); ++i) {
            if (src[i] == '<')
                lt.push_back(i);
            else if (src[i] == '>')
                gt.push_back(i);
        }
        if (lt.empty() || gt.empty()) {
            out.push(Value{{"text", std::string(src)}});
            processLineFeeds(1);
            return;
        }
        size_t L = 0, R = 0, P = 0;
        auto takeTag = [&] {
            addContent(src.substr(P, lt[L] - P));
            handleTag(readTag(src.substr(lt[L] + 1, gt[R] - lt[L] - 1)));
            P = gt[R] + 1;
            ++L;
            ++R;
        };
        while (L < lt.size() && R < gt.size()) {
            // A '<' followed by another '<' before the next '>' is an ordinary character, and so is
            // a '>' that comes before the current '<' (or was passed already).
            if (gt[R] < P || gt[R] < lt[L]) {
                ++R;
            } else if (L + 1 < lt.size() && lt[L + 1] < gt[R]) {
                ++L;
            } else {
                takeTag();
            }
        }
        addContent(src.substr(std::min(P, src.size())));
    }
};

Stack<Value> XMLDecode::decodexml(std::string_view str) {
    Parse p{str, {}, {}, false};
    p.run();
    return std::move(p.out);
}
