// Tables are read once and shared by every record made from them; a record copies its entry's fields
// (nested records stay shared with the table through Value's copy).
#include "src/framework/config/BaseConfig.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "src/framework/debug/debug.h"
#include "src/framework/functions.h"

#include <map>

namespace {
// The static inside the function is built at the first call, so a table can be registered even
// while other globals are still being initialised. Registered and file-read tables share this one
// map, and nothing here locks it.
std::map<std::string, std::shared_ptr<const Value>>& tables() {
    static std::map<std::string, std::shared_ptr<const Value>> t;
    return t;
}

// Map keys are text, so a sid of another type has to be turned into text before the lookup. A
// boolean sid true, for instance, looks up the key "true".
std::string sidText(const Value& sid) {
    if (sid.is_string()) return sid.get<std::string>();
    if (sid.is_number()) return numberToText(sid.get<double>());
    return sid.dump();
}
} // namespace

// A null written through set still counts as written: it hides the entry's value, and has then
// reports false for that field.
Value ConfigView::get(const std::string& field) const {
    auto own = own_.find(field);
    if (own != own_.end()) return *own;
    if (entry_ && entry_->is_object()) {
        auto it = entry_->find(field);
        if (it != entry_->end()) return *it;
    }
    return Value();
}

// A second table under the same path replaces the first for later lookups only. Views already made
// hold the old table through their shared pointer, so their entry pointers stay valid.
void BaseConfig::registerTable(const std::string& path, Value table) {
    tables()[path] = std::make_shared<const Value>(std::move(table));
}

std::shared_ptr<const Value> BaseConfig::loadTable(const std::string& path) {
    // The map is searched before the empty path is refused, so a table registered under "" is
    // still found. Failures are not stored, so the next call tries the file again.
    auto it = tables().find(path);
    if (it != tables().end()) return it->second;
    if (path.empty()) return nullptr;
    auto text = engine::FileUtils::getInstance().getStringFromFile(path);
    if (!text) {
        ASSERT("<BaseConfig>: no configuration table at " + path, DEBUG_ERROR);
        return nullptr;
    }
    std::string error;
    auto parsed = parseTable(*text, error);
    if (!parsed) {
        // A broken table is a broken asset: named on the console in every mode.
        engine::warn("configuration table " + path + ": " + error);
        ASSERT("<BaseConfig>: the configuration table " + path + " is no JSON map or list", DEBUG_ERROR);
        return nullptr;
    }
    auto table = std::make_shared<const Value>(std::move(*parsed));
    tables()[path] = table;
    return table;
}

std::optional<Value> BaseConfig::parseTable(const std::string& text, std::string& error) {
    // Copies and comparisons of values recurse, so a table nested without end would overflow the
    // stack later: the parser refuses it at once.
    bool tooDeep = false;
    Value parsed = Value::parse(
        text,
        [&tooDeep](int depth, Value::parse_event_t, Value&) {
            // Once the flag is set, every later call refuses as well, so no more of the text is
            // kept.
            if (depth > MAX_TABLE_DEPTH) tooDeep = true;
            return !tooDeep;
        },
        false);
    // Depth is tested first, because what the parser returns after a refusal does not tell why it
    // was refused.
    if (tooDeep)
        error = "nested deeper than " + std::to_string(MAX_TABLE_DEPTH) + " levels";
    else if (parsed.is_discarded())
        error = "not valid JSON (or a number beyond a double)";
    else if (!parsed.is_object() && !parsed.is_array())
        error = "neither a JSON map nor a list";
    else
        return parsed;
    return std::nullopt;
}

void BaseConfig::clearTables() {
    tables().clear();
}

// The result points into the table, so the caller must keep the table alive while using it.
const Value* BaseConfig::entryByKey(const Value& table, const Value& sid) {
    if (table.is_object()) {
        auto it = table.find(sidText(sid));
        return it == table.end() ? nullptr : &*it;
    }
    // A list is keyed by position, counted from 1.
    if (table.is_array() && sid.is_number()) {
        double k = sid.get<double>();
        // With three rows, sid 3 gives table[2], while 0, 4 and 2.5 give null. The range is tested
        // before the cast, so the cast never sees a number too large for int64_t.
        if (k >= 1 && k <= double(table.size()) && k == double(int64_t(k))) return &table[size_t(k) - 1];
    }
    return nullptr;
}

// The keys have the form entryByKey resolves: names for a map, 1 to size for a list. A list of two
// entries gives 1 and 2.
std::vector<Value> BaseConfig::tableKeys(const Value& table) {
    std::vector<Value> keys;
    if (table.is_object())
        for (auto it = table.begin(); it != table.end(); ++it)
            keys.push_back(it.key());
    else if (table.is_array())
        for (size_t i = 1; i <= table.size(); ++i)
            keys.push_back(i);
    return keys;
}

Value BaseConfig::get(const std::string& field) const {
    auto it = fields_.find(field);
    return it == fields_.end() ? Value() : *it;
}

void BaseConfig::instantiate(const Value& sid) {
    std::string cname(className());
    if (sid.is_null()) {
        ASSERT("<" + cname + ">:config data instantiation fail! sid is invalid", DEBUG_ERROR);
        return;
    }
    std::string path = configPath();
    auto table = loadTable(path);
    const Value* entry = table ? entryByKey(*table, sid) : nullptr;
    // This runs only when the key or position found nothing, so a direct hit wins over a matching
    // sid field. In a one-row list holding sid 7, position 7 does not exist and the scan finds the
    // row. The comparison respects types: the text "7" does not match the number 7.
    if (!entry && table)
        for (const Value& e : *table)
            if (e.is_object() && e.contains("sid") && e["sid"] == sid) {
                entry = &e;
                break;
            }
    if (!entry || !entry->is_object()) {
        ASSERT("config data instantiation fail!   config path : <" + path + "> ;class :<" + cname +
                   ">; sid : " + sidText(sid),
               DEBUG_ERROR);
        return;
    }
    // Fields of the same name are overwritten and others stay, so a second call on one instance
    // would merge two entries.
    for (auto it = entry->begin(); it != entry->end(); ++it)
        fields_[it.key()] = it.value();
}
