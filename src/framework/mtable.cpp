// Map and list functions: lists are walked by position (keys 1..n), maps by their text keys.
#include "src/framework/mtable.h"

#include "src/framework/functions.h"

#include <cmath>

namespace {

// Passes each entry to fn as value then key: a map's key as text, a list's as its position counted
// from 1. For null or a scalar fn is not called at all, so the functions built on this need no
// type check.
template <class F> void forEachEntry(const Value& t, F&& fn) {
    if (t.is_object()) {
        for (auto it = t.begin(); it != t.end(); ++it)
            fn(*it, Value(it.key()));
    } else if (t.is_array()) {
        for (size_t i = 0; i < t.size(); ++i)
            fn(t[i], Value(i + 1));
    }
}

// A list position, when key names one (a whole number from 1).
std::optional<size_t> listPosition(const Value& key) {
    if (!key.is_number()) return std::nullopt;
    double d = key.get<double>();
    // NaN differs from its own floor and infinity exceeds the bound, so neither reaches the cast.
    // Keys such as 0, -1 and 2.5 are no positions either.
    if (d < 1 || d != std::floor(d) || d > 1e15) return std::nullopt;
    return size_t(d);
}

// Numbers go through numberToText just as in listToMap, so a numeric key finds the entry its list
// position turned into.
std::string mapKey(const Value& key) {
    return key.is_string()   ? key.get<std::string>()
           : key.is_number() ? numberToText(key.get<double>())
                             : key.dump();
}

// A list that must take a key it cannot hold becomes a map keyed by the positions' texts.
void listToMap(Value& t) {
    // The map is built aside because the items are moved out of t one by one; t is replaced only
    // when all have been taken.
    Value m = Value::object();
    for (size_t i = 0; i < t.size(); ++i)
        m[numberToText(double(i + 1))] = std::move(t[i]);
    t = std::move(m);
}

// Stores v under key the way a table would; null becomes a map, other scalars stay as they are.
void setEntry(Value& t, const Value& key, const Value& v) {
    if (t.is_null()) t = Value::object();
    if (t.is_array()) {
        if (auto pos = listPosition(key)) {
            // Writing past the end fills the gap with nulls: key 5 on a list of two gives five
            // items, with 3 and 4 null.
            if (*pos > t.size()) t.get_ref<Value::array_t&>().resize(*pos, nullptr);
            t[*pos - 1] = v;
            return;
        }
        // Reached for a text or fractional key. The list is now a map, so the store below takes
        // the new entry beside the old ones.
        listToMap(t);
    }
    if (t.is_object()) t[mapKey(key)] = v;
}

} // namespace

Value& reflection(Value& target, const Value& source) {
    if (target.is_null()) target = Value::object();
    // List entries arrive with numeric keys, so a list target is overwritten by position: [9] onto
    // [1, 2, 3] gives [9, 2, 3]. A null target is a map by now, even for a list source.
    forEachEntry(source, [&](const Value& v, const Value& k) { setEntry(target, k, v); });
    return target;
}

namespace mtable {

Value clone(const Value& object) {
    return object;
}

size_t nums(const Value& t) {
    return t.is_object() || t.is_array() ? t.size() : 0;
}

Value keys(const Value& t) {
    Value out = Value::array();
    forEachEntry(t, [&](const Value&, const Value& k) { out.push_back(k); });
    return out;
}

Value values(const Value& t) {
    Value out = Value::array();
    forEachEntry(t, [&](const Value& v, const Value&) { out.push_back(v); });
    return out;
}

void merge(Value& dest, const Value& src) {
    reflection(dest, src);
}

void insertTo(Value& dest, const Value& src, const Value& begin) {
    if (!src.is_array()) return;
    if (dest.is_null()) dest = Value::array();
    if (!dest.is_array()) return;
    // With no begin the items are appended: a list of two gives start 3, index 2. A fractional
    // begin is rounded down.
    double start = begin.is_null() ? double(dest.size() + 1) : std::floor(tonum(begin));
    // The negated test also catches NaN, which fails every comparison.
    if (!(start >= 1)) start = 1;
    size_t first = size_t(start) - 1;
    // The list only ever grows here: two items at position 5 of a three-item list give size 6,
    // with position 4 null.
    if (first + src.size() > dest.size()) dest.get_ref<Value::array_t&>().resize(first + src.size(), nullptr);
    for (size_t i = 0; i < src.size(); ++i)
        dest[first + i] = src[i];
}

long long indexOf(const Value& list, const Value& target, long long from) {
    if (!list.is_array()) return -1;
    // A start below 1 means the first item; one past the end skips the loop and gives -1.
    for (long long i = from < 1 ? 1 : from; i <= (long long)list.size(); ++i)
        if (list[size_t(i - 1)] == target) return i;
    return -1;
}

long long indexOfKey(const Value& list, const std::string& key, const Value& value, long long from) {
    if (!list.is_array()) return -1;
    for (long long i = from < 1 ? 1 : from; i <= (long long)list.size(); ++i) {
        const Value& item = list[size_t(i - 1)];
        if (item.is_object()) {
            auto it = item.find(key);
            // An item lacking the key is no match, even when value is null.
            if (it != item.end() && *it == value) return i;
        }
    }
    return -1;
}

size_t removeItem(Value& list, const Value& item, bool removeAll) {
    if (!list.is_array()) return 0;
    auto& items = list.get_ref<Value::array_t&>();
    size_t removed = 0;
    for (auto it = items.begin(); it != items.end();) {
        if (*it == item) {
            // erase returns the item that moved into the gap, so the iterator must not advance as
            // well, or the second of two equal neighbours would be missed.
            it = items.erase(it);
            ++removed;
            if (!removeAll) break;
        } else {
            ++it;
        }
    }
    return removed;
}

void map(Value& t, const EntryMap& fun) {
    if (t.is_object()) {
        for (auto it = t.begin(); it != t.end(); ++it) {
            Value next = fun(*it, Value(it.key()));
            *it = std::move(next);
        }
    } else if (t.is_array()) {
        for (size_t i = 0; i < t.size(); ++i) {
            // The result is held apart until fun returns, as fun reads the old value by reference.
            Value next = fun(t[i], Value(i + 1));
            t[i] = std::move(next);
        }
    }
}

void walk(const Value& t, const EntryFn& fun) {
    forEachEntry(t, fun);
}

void filter(Value& t, const EntryTest& fun) {
    if (t.is_object()) {
        Value kept = Value::object();
        for (auto it = t.begin(); it != t.end(); ++it)
            if (fun(*it, Value(it.key()))) kept[it.key()] = *it;
        t = std::move(kept);
    } else if (t.is_array()) {
        // Survivors go into a new list, so fun gets the original positions: when the first item is
        // dropped, the second is still tested with key 2.
        Value kept = Value::array();
        for (size_t i = 0; i < t.size(); ++i)
            if (fun(t[i], Value(i + 1))) kept.push_back(t[i]);
        t = std::move(kept);
    }
}

bool find(const Value& t, const Value& item) {
    return keyOfItem(t, item).has_value();
}

std::optional<Value> keyOfItem(const Value& t, const Value& item) {
    std::optional<Value> key;
    forEachEntry(t, [&](const Value& v, const Value& k) {
        // The walk cannot stop early; the check on key keeps the first match and spares later
        // comparisons.
        if (!key && v == item) key = k;
    });
    return key;
}

} // namespace mtable
