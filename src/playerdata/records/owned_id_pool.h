#pragma once

#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

// The owned-costume ids in use, so that the smallest free id from 1 upward is found without a
// walk over the wardrobe: a new id costs the same with ten costumes as with ten thousand.
class OwnedIdPool {
 public:
  void Clear() {
    uses_.clear();
    freed_ = {};
    next_ = 1;
  }
  // Repeats are counted: the id is free again only when its last holder went.
  void Add(int id) { ++uses_[id]; }
  void Remove(int id) {
    const auto it = uses_.find(id);
    if (it == uses_.end()) {
      return;
    }
    if (--it->second == 0) {
      uses_.erase(it);
      if (id >= 1 && id < next_) {
        freed_.push(id);
      }
    }
  }
  // The smallest id from 1 upward that is not in use; it stays free until added.
  int SmallestFree() {
    // Every id in [1, next_) is in use or waits in freed_, so the smallest free one is either
    // the least freed id still free or the first unused id from next_ on.
    while (!freed_.empty()) {
      const int id = freed_.top();
      if (uses_.count(id) == 0) {
        return id;
      }
      freed_.pop();
    }
    while (uses_.count(next_) != 0) {
      ++next_;
    }
    return next_;
  }

 private:
  std::unordered_map<int, int> uses_;
  std::priority_queue<int, std::vector<int>, std::greater<>> freed_;
  int next_ = 1;
};
