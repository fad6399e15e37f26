#pragma once

// A dictionary that keeps its entries in insertion order, as the platform's generic dictionary
// does while nothing is removed. The save files list the entries in that order and the player
// store walks them in that order, so order is part of the data. The counters hold a few dozen
// entries; a flat vector with linear search is the fastest form at that size.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace mf {

template <class K, class V>
class OrderedDict {
public:
    using Entry = std::pair<K, V>;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    void reserve(std::size_t n) { entries_.reserve(n); }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }

    V* Find(const K& key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }

    // The value of key, or `fallback` when absent.
    V GetOr(const K& key, V fallback) const {
        const V* v = Find(key);
        return v ? *v : fallback;
    }

    // Stores value under key: overwrites in place, or appends a new entry.
    void Set(const K& key, V value) {
        if (V* v = Find(key))
            *v = std::move(value);
        else
            entries_.emplace_back(key, std::move(value));
    }

    // Appends without looking; the caller knows the key is absent (reading a file whose keys were
    // checked, building a record).
    void AddUnchecked(K key, V value) { entries_.emplace_back(std::move(key), std::move(value)); }

    bool Remove(const K& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.first == key; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }

    friend bool operator==(const OrderedDict&, const OrderedDict&) = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace mf
