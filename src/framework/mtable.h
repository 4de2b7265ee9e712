// Map and list functions over dynamic values. A list counts positions from 1 and its keys are those
// numbers; a map's keys are texts. `reflection` is global, the generic names are in `mtable`.
#pragma once

#include "src/framework/Value.h"

#include <cstddef>
#include <functional>
#include <optional>

/// Copies every entry of source into target, one level deep (a null target becomes a new map);
/// returns target.
Value& reflection(Value& target, const Value& source);

namespace mtable {

/// Called with an entry's value and key.
using EntryFn = std::function<void(const Value& v, const Value& k)>;
/// Answers for an entry's value and key.
using EntryTest = std::function<bool(const Value& v, const Value& k)>;
/// Maps an entry's value and key to its new value.
using EntryMap = std::function<Value(const Value& v, const Value& k)>;

/// A deep copy. Values never share parts, so the copy shares nothing with its source.
Value clone(const Value& object);
/// Number of entries (0 for anything that is not a map or a list).
size_t nums(const Value& t);
/// All keys: texts of a map, positions 1..n of a list.
Value keys(const Value& t);
/// All values, as a list.
Value values(const Value& t);
/// Copies every entry of src into dest, overwriting (a null dest becomes a map).
void merge(Value& dest, const Value& src);
/// Writes the items of the list src into dest from position begin on (a number or numeric text;
/// default one past the end), overwriting; positions below 1 are taken as 1, gaps are filled with null.
void insertTo(Value& dest, const Value& src, const Value& begin = nullptr);
/// First position from `from` to the end whose item equals target, else -1.
long long indexOf(const Value& list, const Value& target, long long from = 1);
/// First position from `from` whose item is a map holding value under key, else -1.
long long indexOfKey(const Value& list, const std::string& key, const Value& value, long long from = 1);
/// Removes the first item equal to item (every one with removeAll); later items move up. Returns how
/// many were removed.
size_t removeItem(Value& list, const Value& item, bool removeAll = false);
/// Replaces each value v under key k by fun(v, k).
void map(Value& t, const EntryMap& fun);
/// Calls fun(v, k) for each entry.
void walk(const Value& t, const EntryFn& fun);
/// Removes each entry for which fun(v, k) is false; later list items move up.
void filter(Value& t, const EntryTest& fun);
/// True when some value of t equals item.
bool find(const Value& t, const Value& item);
/// The key of the first value equal to item, or nothing.
std::optional<Value> keyOfItem(const Value& t, const Value& item);

} // namespace mtable
