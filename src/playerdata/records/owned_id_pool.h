#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

// The owned-costume ids in use, so that the smallest free id from 1 upward is found without a
// walk over the wardrobe: a new id costs the same with ten costumes as with ten thousand.
class OwnedIdPool {
 public:
  void Clear() {
    // A wardrobe that is refilled (every load) keeps its counted range, zeroed, so adding its
    // ids again grows nothing; only a range far past any wardrobe is given back.
    if (dense_.size() <= kKeptRange) {
      std::fill(dense_.begin(), dense_.end(), 0);
    } else {
      dense_.clear();
    }
    sparse_.clear();
    freed_ = {};
    next_ = 1;
  }
  bool Contains(int id) const {
    if (IsDense(id)) {
      return static_cast<std::size_t>(id) < dense_.size() && dense_[static_cast<std::size_t>(id)];
    }
    return sparse_.count(id) != 0;
  }
  // Repeats are counted: the id is free again only when its last holder went.
  void Add(int id) {
    const auto at = static_cast<std::size_t>(id);
    if (IsDense(id) && at < dense_.size()) {
      ++dense_[at];
      return;
    }
    AddOutsideRange(id);
  }
  // Adds the id only when it is not in use; false when it was.
  bool AddIfAbsent(int id) {
    const auto at = static_cast<std::size_t>(id);
    if (IsDense(id) && at < dense_.size()) {
      if (dense_[at] != 0) {
        return false;
      }
      dense_[at] = 1;
      return true;
    }
    if (Contains(id)) {
      return false;
    }
    AddOutsideRange(id);
    return true;
  }
  void Remove(int id) {
    if (!IsDense(id)) {
      const auto it = sparse_.find(id);
      if (it != sparse_.end() && --it->second == 0) {
        sparse_.erase(it);
      }
      return;
    }
    const auto at = static_cast<std::size_t>(id);
    if (at >= dense_.size() || dense_[at] == 0) {
      return;
    }
    if (--dense_[at] == 0 && id < next_) {
      freed_.push(id);
    }
  }
  // The smallest id from 1 upward that is not in use; it stays free until added.
  int SmallestFree() {
    // Every id in [1, next_) is in use or waits in freed_, so the smallest free one is either
    // the least freed id still free or the first unused id from next_ on.
    while (!freed_.empty()) {
      const int id = freed_.top();
      if (!Contains(id)) {
        return id;
      }
      freed_.pop();
    }
    while (Contains(next_)) {
      ++next_;
    }
    return next_;
  }

 private:
  // Ids are handed out from 1 upward, so they are small and close together; anything a file
  // brings outside that range is counted apart.
  static constexpr int kDenseLimit = 1 << 16;
  static constexpr std::size_t kKeptRange = 1 << 12;

  void AddOutsideRange(int id) {
    if (!IsDense(id)) {
      ++sparse_[id];
      return;
    }
    const auto at = static_cast<std::size_t>(id);
    if (at >= dense_.size()) {
      // Room for the ids that usually follow, so a filling wardrobe grows the range rarely.
      dense_.resize(std::max(at + 1, dense_.size() * 2), 0);
    }
    ++dense_[at];
  }
  static bool IsDense(int id) { return id >= 1 && id < kDenseLimit; }

  std::vector<std::uint32_t> dense_;  // uses by id
  std::unordered_map<int, std::uint32_t> sparse_;
  std::priority_queue<int, std::vector<int>, std::greater<>> freed_;
  int next_ = 1;
};
