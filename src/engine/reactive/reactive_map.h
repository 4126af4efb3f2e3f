#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/reactive/event_dispatcher.h"
#include "engine/reactive/subscription.h"

namespace engine {

template <typename K, typename V>
struct MapAddEvent {
  K key;
  V value;
};

template <typename K, typename V>
struct MapRemoveEvent {
  K key;
  V value;
};

template <typename K, typename V>
struct MapReplaceEvent {
  K key;
  V old_value;
  V new_value;
};

// An observable dictionary that iterates in insertion order: the save file and the floor
// layout walk it, so the order must not depend on hashing. Replacing a value keeps the key's
// place; removing and adding it again moves it to the end. Keys need std::hash and ==; keys
// and values are copied into events. Change-then-notify and the delivery order are those of
// ReactiveList. Main thread only; not copyable, and moving carries the subscribers along.
template <typename K, typename V>
class ReactiveMap {
  struct ResetEvent {};
  using Event =
      std::variant<MapAddEvent<K, V>, MapRemoveEvent<K, V>, MapReplaceEvent<K, V>, ResetEvent>;

 public:
  using Entry = std::pair<K, V>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  ReactiveMap() = default;

  ReactiveMap(const ReactiveMap&) = delete;
  ReactiveMap& operator=(const ReactiveMap&) = delete;
  ReactiveMap(ReactiveMap&& other) noexcept
      : entries_(std::move(other.entries_)),
        positions_(std::move(other.positions_)),
        events_(std::move(other.events_)) {
    other.entries_.clear();
    other.positions_.clear();
  }
  ReactiveMap& operator=(ReactiveMap&& other) noexcept {
    if (this != &other) {
      events_.Close();
      entries_ = std::move(other.entries_);
      positions_ = std::move(other.positions_);
      events_ = std::move(other.events_);
      other.entries_.clear();
      other.positions_.clear();
    }
    return *this;
  }

  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  bool Contains(const K& key) const { return positions_.contains(key); }
  // Null when the key is absent. Good until the next change of the map.
  const V* Find(const K& key) const {
    const auto it = positions_.find(key);
    return it == positions_.end() ? nullptr : &entries_[it->second].second;
  }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // False, and nothing changes, when the key is already present.
  bool Add(K key, V value) {
    if (positions_.contains(key)) {
      return false;
    }
    Append(std::move(key), std::move(value));
    return true;
  }

  // Replaces the value of a present key (a replace event, even for an equal value) or adds
  // the key at the end (an add event).
  void Set(K key, V value) {
    const auto it = positions_.find(key);
    if (it == positions_.end()) {
      Append(std::move(key), std::move(value));
      return;
    }
    V& slot = entries_[it->second].second;
    if (!events_.Observed()) {
      slot = std::move(value);
      return;
    }
    V old = std::exchange(slot, value);
    events_.Post(MapReplaceEvent<K, V>{std::move(key), std::move(old), std::move(value)});
    events_.Flush();
  }

  // False when the key is absent.
  bool Remove(const K& key) {
    const auto it = positions_.find(key);
    if (it == positions_.end()) {
      return false;
    }
    const std::size_t position = it->second;
    positions_.erase(it);
    Entry removed = std::move(entries_[position]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t i = position; i < entries_.size(); ++i) {
      positions_[entries_[i].first] = i;
    }
    if (events_.Observed()) {
      events_.Post(MapRemoveEvent<K, V>{std::move(removed.first), std::move(removed.second)});
      events_.Flush();
    }
    return true;
  }

  // One reset notification, not one removal per key.
  void Clear() {
    entries_.clear();
    positions_.clear();
    if (events_.Observed()) {
      events_.Post(ResetEvent{});
      events_.Flush();
    }
  }

  // None of these delivers anything at subscription; they report later changes only.
  [[nodiscard]] Subscription ObserveAdd(std::function<void(const MapAddEvent<K, V>&)> onAdd) {
    return events_.template Watch<MapAddEvent<K, V>>(std::move(onAdd));
  }
  [[nodiscard]] Subscription ObserveRemove(
      std::function<void(const MapRemoveEvent<K, V>&)> onRemove) {
    return events_.template Watch<MapRemoveEvent<K, V>>(std::move(onRemove));
  }
  [[nodiscard]] Subscription ObserveReplace(
      std::function<void(const MapReplaceEvent<K, V>&)> onReplace) {
    return events_.template Watch<MapReplaceEvent<K, V>>(std::move(onReplace));
  }
  [[nodiscard]] Subscription ObserveReset(std::function<void()> onReset) {
    return events_.template Watch<ResetEvent>(
        [onReset = std::move(onReset)](const ResetEvent&) { onReset(); });
  }

 private:
  void Append(K key, V value) {
    positions_.emplace(key, entries_.size());
    if (!events_.Observed()) {
      entries_.emplace_back(std::move(key), std::move(value));
      return;
    }
    entries_.emplace_back(key, value);
    events_.Post(MapAddEvent<K, V>{std::move(key), std::move(value)});
    events_.Flush();
  }

  std::vector<Entry> entries_;                    // insertion order
  std::unordered_map<K, std::size_t> positions_;  // key -> index into entries_
  // Last, so the subscribers are let go before the elements.
  detail::DispatcherHandle<Event> events_;
};

}  // namespace engine
