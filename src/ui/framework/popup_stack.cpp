/*
 * Keeps the open popups as an ordered list of handles, where the place in the list decides the
 * drawing order. Push and Remove change only the list; the canvases take their new numbers when
 * Renumber runs, so it has to follow such a change. An entry whose popup is gone still takes up a
 * place.
 */
#include "ui/framework/popup_stack.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "ui/framework/ui_base.h"

namespace Varnholt {

bool PopupStack::Contains(const UIBase* popup) const {
  return popup != nullptr &&
         std::any_of(popups_.begin(), popups_.end(),
                     [popup](const engine::Handle<UIBase>& entry) { return entry.Get() == popup; });
}

void PopupStack::Push(UIBase& popup) {
  if (!Contains(&popup)) {
    popups_.emplace_back(&popup);
  }
}

bool PopupStack::Remove(const UIBase* popup) {
  const auto found =
      std::find_if(popups_.begin(), popups_.end(),
                   [popup](const engine::Handle<UIBase>& entry) { return entry.Get() == popup; });
  // A dead entry's handle also gives null, so without the null test a null popup would match that
  // entry and erase it.
  if (popup == nullptr || found == popups_.end()) {
    return false;
  }
  popups_.erase(found);
  return true;
}

UIBase* PopupStack::Last() const {
  return popups_.empty() ? nullptr : popups_.back().Get();
}

void PopupStack::Renumber() const {
  int order = kFirstOrder;
  // Every place advances the number, also one whose popup has no canvas.
  for (const engine::Handle<UIBase>& entry : popups_) {
    if (UIBase* popup = entry.Get()) {
      if (engine::Canvas* canvas = popup->GetCanvas()) {
        canvas->SetSortingOrder(order);
        popup->ReOderParticleInUIBase();
      }
    }
    order += kOrderStep;
  }
}

// The result holds copied handles, so the caller can close popups, and so change the stack, while
// walking it.
std::vector<engine::Handle<UIBase>> PopupStack::Closable() const {
  std::vector<engine::Handle<UIBase>> closable;
  for (const engine::Handle<UIBase>& entry : popups_) {
    if (const UIBase* popup = entry.Get(); popup != nullptr && !popup->DontCloseInteraction) {
      closable.push_back(entry);
    }
  }
  return closable;
}

}  // namespace Varnholt
