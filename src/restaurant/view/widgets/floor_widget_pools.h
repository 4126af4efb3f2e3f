#pragma once

// What the floor's widget families share: the actors' entries with their anchors and pooled
// widgets, the pool of value pop-ups, and the few helpers they all use. Included by the
// families' sources only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "restaurant/view/widgets/floor_widgets.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_system.h"

namespace floor_widget_parts {

// Value pop-ups kept for reuse; a busier floor restarts the oldest one instead of making more.
constexpr std::size_t kMaxValuePopUps = 24;
// The panels open with this sound.
constexpr const char* kPanelSound = "toast";

inline Varnholt::UISystem* Ui() {
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : &root->UISystem();
}

inline int SiblingIndexOf(const engine::Component* widget) {
  return widget == nullptr ? -1 : static_cast<int>(widget->Owner().GetSiblingIndex());
}

inline void SwitchOff(InGameFloatingUI& widget) {
  widget.OnFollowLost = nullptr;
  widget.FollowTrans = {};
  widget.isHide = true;
  if (widget.Owner().ActiveSelf()) {
    widget.Owner().SetActive(false);
  }
}

}  // namespace floor_widget_parts

template <class W>
void FloorWidgets::Attach(std::vector<ActorEntry<W>>& entries, ActorEntry<W>& entry, W& widget,
                          std::vector<engine::Handle<W>>& free) {
  entry.widget = engine::Handle<W>(&widget);
  entry.shown = -1;
  floor_widget_parts::SwitchOff(widget);
  widget.Init(entry.anchor);
  widget.OnFollowLost = [self = engine::Handle<FloorWidgets>(this), list = &entries,
                         freeList = &free, id = entry.id](InGameFloatingUI& lost) {
    if (self.Get() == nullptr) {
      return;
    }
    // The anchor went from under the widget: the widget is off already and serves the next
    // actor; the entry is dropped, so its actor gets a fresh anchor and widget.
    for (ActorEntry<W>& e : *list) {
      if (e.id == id) {
        e.widget = {};
        e.actor = nullptr;
      }
    }
    freeList->push_back(engine::Handle<W>(static_cast<W*>(&lost)));
  };
}

template <class W>
FloorWidgets::ActorEntry<W>& FloorWidgets::Track(std::vector<ActorEntry<W>>& entries,
                                                 std::size_t hint, const void* actor,
                                                 engine::Vec3 position,
                                                 std::vector<engine::Handle<W>>& free) {
  ActorEntry<W>* entry =
      hint < entries.size() && entries[hint].actor == actor ? &entries[hint] : nullptr;
  if (entry == nullptr) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [actor](const ActorEntry<W>& e) { return e.actor == actor; });
    entry = found == entries.end() ? nullptr : &*found;
  }
  if (entry == nullptr) {
    ActorEntry<W> made;
    made.actor = actor;
    made.id = nextId_++;
    made.anchor = MakeAnchor("Anchor", position).GetHandle();
    entries.push_back(std::move(made));
    entry = &entries.back();
    // A free widget first; a new one only when the crowd has grown.
    while (!free.empty() && entry->widget.Get() == nullptr) {
      W* widget = free.back().Get();
      free.pop_back();
      if (widget != nullptr) {
        Attach(entries, *entry, *widget, free);
      }
    }
    if (entry->widget.Get() == nullptr) {
      if (Varnholt::UISystem* ui = floor_widget_parts::Ui()) {
        const std::uint64_t id = entry->id;
        auto* list = &entries;
        auto* freeList = &free;
        ui->LoadFloatingUI<W>(
            [self = engine::Handle<FloorWidgets>(this), id, list, freeList](W* widget) {
              FloorWidgets* widgets = self.Get();
              if (widgets == nullptr || widget == nullptr) {
                return;
              }
              for (ActorEntry<W>& e : *list) {
                if (e.id == id && e.widget.Get() == nullptr) {
                  widgets->Attach(*list, e, *widget, *freeList);
                  return;
                }
              }
              // Its actor left while it loaded: it waits for the next one.
              floor_widget_parts::SwitchOff(*widget);
              freeList->push_back(engine::Handle<W>(widget));
            });
      }
    }
  }
  entry->seen = true;
  if (engine::SceneObject* anchor = entry->anchor.Get()) {
    anchor->SetPosition(position);
  }
  return *entry;
}

template <class W>
void FloorWidgets::Sweep(std::vector<ActorEntry<W>>& entries,
                         std::vector<engine::Handle<W>>& free) {
  for (ActorEntry<W>& e : entries) {
    if (e.seen) {
      continue;
    }
    if (W* widget = e.widget.Get()) {
      floor_widget_parts::SwitchOff(*widget);
      free.push_back(e.widget);
    }
    if (engine::SceneObject* anchor = e.anchor.Get()) {
      engine::Destroy(*anchor);
    }
  }
  std::erase_if(entries, [](const ActorEntry<W>& e) { return !e.seen; });
  for (ActorEntry<W>& e : entries) {
    e.seen = false;
  }
}

template <class W>
void FloorWidgets::PopUp(std::vector<engine::Handle<W>>& pool, std::function<void(W&)> play) {
  std::erase_if(pool, [](const engine::Handle<W>& w) { return w.Get() == nullptr; });
  for (const auto& handle : pool) {
    if (W* widget = handle.Get(); !widget->Owner().ActiveSelf()) {
      play(*widget);
      return;
    }
  }
  if (pool.size() >= floor_widget_parts::kMaxValuePopUps) {
    W* oldest = pool.front().Get();
    std::rotate(pool.begin(), pool.begin() + 1, pool.end());
    play(*oldest);
    return;
  }
  Varnholt::UISystem* ui = floor_widget_parts::Ui();
  if (ui == nullptr) {
    return;
  }
  ui->LoadFloatingUI<W>(
      [self = engine::Handle<FloorWidgets>(this), list = &pool, play = std::move(play)](W* widget) {
        if (self.Get() == nullptr || widget == nullptr) {
          return;
        }
        list->push_back(engine::Handle<W>(widget));
        play(*widget);
      });
}
