// The text table: the framework's and the panels' texts in Chinese, keyed by number, with numbered
// placeholders and the rich-text markup. One table, whatever the game's language setting.
#pragma once

#include "src/framework/Value.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

/// The text table; one instance, reached as `Language`.
class language {
  public:
    /// Builds the table.
    language();

    /// Texts by id: below 10000 the interface, 10000 to 20000 client prompts, 50000 to 59999 server
    /// error prompts (none are defined), above 60000 configuration texts.
    std::map<int, std::string> texts;

    /// No id: the empty text.
    std::string getLanguage() const { return {}; }
    /// The text of id with "#1", "#2", "#3" replaced by the arguments (texts as they are, numbers
    /// as number text); for an id not in the table, a warning and the failure text (entry 1 + id).
    template <class Id, class... Args>
    requires std::is_arithmetic_v<Id> std::string getLanguage(Id id, const Args&... args)
    const { return lookup(double(id), {argumentText(args)...}); }
    /// A text "##<id>" is the id written inside panels; any other text comes back unchanged.
    template <class... Args> std::string getLanguage(const std::string& id, const Args&... args) const {
        return lookupText(id, {argumentText(args)...});
    }
    template <class... Args> std::string getLanguage(const char* id, const Args&... args) const {
        return lookupText(id ? id : "", {argumentText(args)...});
    }
    /// The text of a numeric id with the placeholders filled (getLanguage with its arguments as text).
    std::string lookup(double id, const std::vector<std::string>& args) const;
    /// The text of an id given as text (see getLanguage).
    std::string lookupText(const std::string& id, const std::vector<std::string>& args) const;

    /// An argument as it is inserted into a text.
    static std::string argumentText(const std::string& v) { return v; }
    static std::string argumentText(const char* v) { return v ? v : ""; }
    static std::string argumentText(const Value& v);
    template <class T>
    requires std::is_arithmetic_v<T>
    static std::string argumentText(T v) { return numberText(double(v)); }

  private:
    static std::string numberText(double v);
    std::string failure(const std::string& idText) const;
};

/// The global text table; set by loadLanguageTable.
inline language* Language = nullptr;

/// Discards any table loaded before, builds it afresh and makes it the global `Language`.
language* loadLanguageTable();

/// The global table's text of id with its placeholders filled (the table is built on first use).
std::string getLanguage(double id, const std::vector<std::string>& args = {});
/// The global table's text for a "##<id>" text with its placeholders filled; any other text unchanged.
std::string translateText(const std::string& text, const std::vector<std::string>& args = {});
