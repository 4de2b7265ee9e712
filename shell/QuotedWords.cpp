// The word syntax shared by the script runner and the replay files.
#include "shell/QuotedWords.h"

#include <cctype>

namespace shell {

// A quote opens quoting only at the start of a word. In an unquoted word, quotes, backslashes and
// # are ordinary characters, so a#b is one word.
bool tokenize(const std::string& line, std::vector<Token>& tokens, std::string& body, bool lineBreaks) {
    tokens.clear();
    size_t i = 0, n = line.size();
    size_t bodyEnd = n;
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= n) break;
        if (line[i] == '#') {
            bodyEnd = i;
            break;
        }
        Token t;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                // A backslash before any other character stays in the word along with that
                // character.
                if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\'))
                    t.text += line[i++];
                else if (c == '\\' && lineBreaks && i < n && line[i] == 'n') {
                    t.text += '\n';
                    ++i;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else
                    t.text += c;
            }
            if (!closed) return false;
        } else {
            while (i < n && !std::isspace(static_cast<unsigned char>(line[i])))
                t.text += line[i++];
        }
        // The end is the index just past the word, including its closing quote. For say "a b" c
        // the ends are 3, 9 and 11.
        t.end = i;
        tokens.push_back(std::move(t));
    }
    body = line.substr(0, bodyEnd);
    return true;
}

// Backslashes are doubled so that a backslash followed by the letter n does not read back as a
// line break.
std::string quoteWord(const std::string& word) {
    std::string q = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\')
            q += '\\', q += c;
        else if (c == '\n')
            q += "\\n";
        else
            q += c;
    }
    return q + '"';
}

} // namespace shell
