// Lines of blank-separated words with "..." quoting: the scripts' and the recordings' syntax.
#pragma once

#include <string>
#include <vector>

namespace shell {

/// A word and where the raw text after it starts.
struct Token {
    std::string text;
    size_t end = 0;
};

/// Splits a line into blank-separated words; "..." quotes a word (\" and \\ inside, and \n for a
/// line break when `lineBreaks`); a # at the start of a word begins a comment. `body` gets the line
/// without its comment. Returns false on an unclosed quote.
bool tokenize(const std::string& line, std::vector<Token>& tokens, std::string& body,
              bool lineBreaks = false);
/// A word as tokenize with lineBreaks reads it back: quoted, with \", \\ and \n.
std::string quoteWord(const std::string& word);

} // namespace shell
