#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// A dictionary that iterates in insertion order, as the save file stores keyed collections
// (slots by machine number, staff by type, records by key text). Few entries each, so a linear
// search is the fast choice.
template <typename K, typename V>
class KeyedList {
 public:
  using Entry = std::pair<K, V>;

  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

  template <typename Key>
  bool ContainsKey(const Key& key) const {
    return Find(key) != nullptr;
  }
  template <typename Key>
  const V* Find(const Key& key) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&key](const Entry& entry) { return entry.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  template <typename Key>
  V* Find(const Key& key) {
    return const_cast<V*>(static_cast<const KeyedList&>(*this).Find(key));
  }

  // Adds a new key at the end; false (and nothing changed) when the key is already there.
  bool Add(K key, V value) {
    if (ContainsKey(key)) {
      return false;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    return true;
  }
  // Adds at the end without the search: only for keys known to be new (a loaded file whose keys
  // were checked to be unique).
  void AddUnique(K key, V value) { entries_.emplace_back(std::move(key), std::move(value)); }
  void Reserve(std::size_t count) { entries_.reserve(count); }
  // Makes the list exactly `count` entries, entry i set by fill(i, key, value). Entries kept from
  // before keep the room of their keys, so a refill with keys of the same lengths allocates
  // nothing. Only for keys known to be unique.
  template <typename Fill>
  void RefillUnique(std::size_t count, Fill fill) {
    entries_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      fill(i, entries_[i].first, entries_[i].second);
    }
  }
  // Replaces the value of a key in place, or adds the key at the end.
  void Set(K key, V value) {
    if (V* existing = Find(key)) {
      *existing = std::move(value);
      return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
  }
  template <typename Key>
  bool Remove(const Key& key) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&key](const Entry& entry) { return entry.first == key; });
    if (it == entries_.end()) {
      return false;
    }
    entries_.erase(it);
    return true;
  }
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};
