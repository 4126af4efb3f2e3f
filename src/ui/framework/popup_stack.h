#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/handle.h"

namespace Varnholt {

class UIBase;

// The open popups, oldest first, and the sorting orders that follow from their places: the
// n-th popup draws at 10000 + 100 × n, so a newer popup is always over an older one.
class PopupStack {
 public:
  static constexpr int kFirstOrder = 10000;
  static constexpr int kOrderStep = 100;

  bool Contains(const UIBase* popup) const;
  // Appends a popup not yet in the stack; one already in it keeps its place.
  void Push(UIBase& popup);
  bool Remove(const UIBase* popup);
  void Clear() { popups_.clear(); }

  int Count() const { return static_cast<int>(popups_.size()); }
  bool Empty() const { return popups_.empty(); }
  // The newest popup; null when there is none (or it is gone).
  UIBase* Last() const;
  const std::vector<engine::Handle<UIBase>>& Entries() const { return popups_; }

  // Gives every popup the order of its place. Each one's inner canvases and particles follow
  // it, or they would keep the numbers of an older place and draw over newer popups.
  void Renumber() const;

  // The popups that a "close all" takes, in stack order: alive and not marked to stay.
  std::vector<engine::Handle<UIBase>> Closable() const;

 private:
  std::vector<engine::Handle<UIBase>> popups_;
};

}  // namespace Varnholt
