// A map that need not keep its keys, its values or both alive: an entry whose node (or any other
// shared object) is destroyed elsewhere disappears from the table.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace weak_table_detail {

// A plain value is always held as it is.
template <class T> struct Slot {
    T value;
    Slot(const T& v, bool) : value(v) {}
    bool expired() const { return false; }
    T get() const { return value; }
    bool before(const Slot& o) const { return value < o.value; }
};

// A shared object is held weakly, or also strongly when the table keeps that side alive. Ordering
// goes by owner so a key keeps its place after its object is gone.
template <class E> struct Slot<std::shared_ptr<E>> {
    std::weak_ptr<E> weak;
    std::shared_ptr<E> strong;
    Slot(const std::shared_ptr<E>& p, bool weakly) : weak(p), strong(weakly ? nullptr : p) {}
    bool expired() const { return weak.expired(); }
    std::shared_ptr<E> get() const { return weak.lock(); }
    bool before(const Slot& o) const { return weak.owner_before(o.weak); }
};

template <class T> struct SlotLess {
    bool operator()(const Slot<T>& a, const Slot<T>& b) const { return a.before(b); }
};

} // namespace weak_table_detail

/// A map from K to V. A side whose type is a std::shared_ptr is held weakly when the mode says so
/// ("k" keys, "v" values, "kv" both); other types are always held as they are. Entries whose weakly
/// held key or value is gone are invisible and dropped by the next change or walk.
template <class K, class V> class WeakTable {
  public:
    /// The mode is read like a table's weak mode: a "k" makes keys weak, a "v" values.
    explicit WeakTable(std::string_view mode = "kv")
        : weakKeys_(mode.find('k') != std::string_view::npos),
          weakValues_(mode.find('v') != std::string_view::npos) {}

    /// True when the table holds keys weakly.
    bool weakKeys() const { return weakKeys_; }
    /// True when the table holds values weakly.
    bool weakValues() const { return weakValues_; }

    /// Stores value under key; a null key is ignored and a null shared value erases the entry.
    void set(const K& key, const V& value) {
        prune();
        if (isNull(key)) return;
        if (isNull(value)) {
            entries_.erase(KeySlot(key, true));
            return;
        }
        entries_.insert_or_assign(KeySlot(key, weakKeys_), ValueSlot(value, weakValues_));
    }
    /// The value under key, or nothing when there is none or its key or value is gone.
    std::optional<V> get(const K& key) const {
        auto it = entries_.find(KeySlot(key, true));
        if (it == entries_.end() || it->first.expired() || it->second.expired()) return std::nullopt;
        return it->second.get();
    }
    /// True when a live entry is stored under key.
    bool contains(const K& key) const { return get(key).has_value(); }
    /// Removes the entry under key.
    void erase(const K& key) { entries_.erase(KeySlot(key, true)); }
    /// Number of live entries.
    size_t size() {
        prune();
        return entries_.size();
    }
    /// Removes every entry.
    void clear() { entries_.clear(); }
    /// Calls fn(key, value) for each live entry, in key order; fn may change the table.
    template <class F> void forEach(F&& fn) {
        prune();
        std::vector<std::pair<K, V>> live;
        live.reserve(entries_.size());
        for (auto& [k, v] : entries_)
            live.emplace_back(k.get(), v.get());
        for (auto& [k, v] : live)
            fn(k, v);
    }

  private:
    using KeySlot = weak_table_detail::Slot<K>;
    using ValueSlot = weak_table_detail::Slot<V>;

    template <class T> static bool isNull(const T& v) {
        if constexpr (requires { v == nullptr; })
            return v == nullptr;
        else
            return false;
    }
    void prune() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->first.expired() || it->second.expired())
                it = entries_.erase(it);
            else
                ++it;
        }
    }

    bool weakKeys_;
    bool weakValues_;
    std::map<KeySlot, ValueSlot, weak_table_detail::SlotLess<K>> entries_;
};

/// A new weak table; mode "k", "v" or "kv" (the default) as for WeakTable.
template <class K, class V> WeakTable<K, V> createWeakTable(std::string_view mode = "kv") {
    return WeakTable<K, V>(mode);
}
