/*
 * Keeps red dots in step with the flags of badge entries owned by the notification system. Both
 * components look an entry up by category and two targets, subscribe to its flag, and watch the
 * system's Rebuilds so they can subscribe afresh when the entries are replaced. The single
 * register remembers its keys apart from its public fields; the multi register keeps a
 * subscription and the last flag per list element and shows the dot if any flag is on.
 */
#include "ui/framework/components/game_notification_register.h"

#include <algorithm>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"

namespace {

GameNotificationSystem* Badges() {
  GameRoot* root = GameRoot::Instance();
  return root != nullptr ? &root->GameNotification() : nullptr;
}

// The pointer is for use at once: a rebuild replaces the entries, so what is kept between calls is
// the key, not the entry.
GameNotificationSystem::NotificationData* Entry(
    GameNotificationSystem::NotificationCategory category, int targetIdx, int targetSubIdx) {
  GameNotificationSystem* badges = Badges();
  return badges != nullptr ? badges->GetData(category, targetIdx, targetSubIdx) : nullptr;
}

void MoveDot(const engine::Handle<engine::SceneObject>& dot, engine::Vec3 worldPosition) {
  if (engine::SceneObject* object = dot.Get()) {
    object->SetPosition(worldPosition);
  }
}

}  // namespace

// --- GameNotificationRegister ---

void GameNotificationRegister::OnCreate() {
  // Done before the awakeRegit test, so that a dot bound later through Init follows rebuilds too.
  WatchRebuilds();
  if (!awakeRegit) {
    return;
  }
  const Key key{category, targetIdx, targetSubIdx};
  // Stored whether or not Bind finds an entry, so an entry that first appears in a later rebuild
  // is still picked up. The copy also keeps a later Init, which rewrites the public targets, from
  // moving this binding.
  creationKey_ = key;
  Bind(key, creationBinding_);
  UpdateActive();
}

void GameNotificationRegister::OnDestroy() {
  disposables.Clear();
  creationBinding_.Clear();
  rebuildWatch_.Dispose();
}

void GameNotificationRegister::WatchRebuilds() {
  GameNotificationSystem* badges = Badges();
  if (badges == nullptr) {
    return;
  }
  engine::Handle<GameNotificationRegister> self(this);
  rebuildWatch_ = badges->Rebuilds.SubscribeSkipFirst([self](int) {
    if (GameNotificationRegister* dot = self.Get()) {
      dot->OnRebuilt();
    }
  });
}

void GameNotificationRegister::OnRebuilt() {
  // The entries this dot watched are gone; the new ones of the same keys take their place.
  if (creationKey_) {
    // Cleared before binding again, or the group would gather one more subscription with each
    // rebuild.
    creationBinding_.Clear();
    Bind(*creationKey_, creationBinding_);
  }
  if (initKey_) {
    disposables.Clear();
    Bind(*initKey_, disposables);
  }
}

bool GameNotificationRegister::Bind(const Key& key, engine::SubscriptionGroup& group) {
  GameNotificationSystem::NotificationData* entry =
      Entry(key.category, key.targetIdx, key.targetSubIdx);
  if (entry == nullptr) {
    return false;
  }
  engine::Handle<GameNotificationRegister> self(this);
  entry->on
      .Subscribe([self](bool on) {
        if (GameNotificationRegister* component = self.Get()) {
          Varnholt::Utility::SetActiveCheck(component->redDot, on);
        }
      })
      .AddTo(group);
  return true;
}

// Reads the public fields as they are now, not the keys stored for rebinding.
void GameNotificationRegister::UpdateActive() {
  if (const auto* entry = Entry(category, targetIdx, targetSubIdx)) {
    Varnholt::Utility::SetActiveCheck(redDot, entry->on.Value());
  }
}

void GameNotificationRegister::Init(int target, int subTarget) {
  targetIdx = target;
  targetSubIdx = subTarget;
  // A dot bound at creation takes the new targets into its fields but keeps its subscription.
  if (awakeRegit) {
    return;
  }
  // Drops the binding of the previous Init, so a reused dot does not go on answering to its old
  // entry.
  disposables.Clear();
  const Key key{category, targetIdx, targetSubIdx};
  initKey_ = key;
  Bind(key, disposables);
  UpdateActive();
}

void GameNotificationRegister::Init(NotificationCategory of, int target, int subTarget) {
  category = of;
  targetIdx = target;
  targetSubIdx = subTarget;
  if (awakeRegit) {
    return;
  }
  disposables.Clear();
  const Key key{category, targetIdx, targetSubIdx};
  initKey_ = key;
  Bind(key, disposables);
}

void GameNotificationRegister::UpdateRedDotPos(engine::Vec3 worldPosition) {
  MoveDot(redDot, worldPosition);
}

// --- GameNotificationMultiRegister ---

void GameNotificationMultiRegister::OnCreate() {
  if (GameNotificationSystem* badges = Badges()) {
    engine::Handle<GameNotificationMultiRegister> self(this);
    rebuildWatch_ = badges->Rebuilds.SubscribeSkipFirst([self](int) {
      if (GameNotificationMultiRegister* dot = self.Get()) {
        dot->OnRebuilt();
      }
    });
  }
  for (std::size_t i = 0; i < listNoti.size(); ++i) {
    if (!listNoti[i].awakeRegit) {
      continue;
    }
    // Marks the element for OnRebuilt even if its entry is missing now; found, in contrast, tells
    // whether the latest lookup succeeded.
    listNoti[i].bound = true;
    Bind(i);
    UpdateActiveWhenBound();
  }
}

void GameNotificationMultiRegister::OnDestroy() {
  for (Data& data : listNoti) {
    data.disposables.Dispose();
  }
  rebuildWatch_.Dispose();
}

void GameNotificationMultiRegister::Bind(std::size_t index) {
  Data& data = listNoti[index];
  // The old subscription ends before the lookup, so an element whose entry has vanished is left
  // with none.
  data.disposables.Dispose();
  GameNotificationSystem::NotificationData* entry =
      Entry(data.category, data.targetIdx, data.targetSubIdx);
  data.found = entry != nullptr;
  if (entry == nullptr) {
    return;
  }
  // The list is fixed once the component lives, so the position names the entry.
  engine::Handle<GameNotificationMultiRegister> self(this);
  data.disposables = entry->on.Subscribe([self, index](bool on) {
    GameNotificationMultiRegister* component = self.Get();
    if (component == nullptr || index >= component->listNoti.size()) {
      return;
    }
    component->listNoti[index].on = on;
    component->UpdateActive();
  });
}

void GameNotificationMultiRegister::OnRebuilt() {
  for (std::size_t i = 0; i < listNoti.size(); ++i) {
    if (listNoti[i].bound) {
      Bind(i);
    }
  }
  // Runs after all elements are bound again, so the dot is judged on the whole list.
  UpdateActiveWhenBound();
}

void GameNotificationMultiRegister::UpdateActiveWhenBound() {
  if (std::any_of(listNoti.begin(), listNoti.end(), [](const Data& data) { return data.found; })) {
    UpdateActive();
  }
}

// With flags off, on, off the dot is shown; it is hidden only when all are off.
void GameNotificationMultiRegister::UpdateActive() {
  bool any = false;
  for (const Data& data : listNoti) {
    any = any || data.on;
  }
  Varnholt::Utility::SetActiveCheck(redDot, any);
}

void GameNotificationMultiRegister::Init(NotificationCategory category, int targetIdx,
                                         int targetSubIdx) {
  static_cast<void>(targetIdx);
  static_cast<void>(targetSubIdx);
  for (std::size_t i = 0; i < listNoti.size(); ++i) {
    if (listNoti[i].category != category) {
      continue;
    }
    if (listNoti[i].awakeRegit) {
      // Ends the search rather than skipping the element, so a later element of the same category
      // is not tried.
      return;
    }
    listNoti[i].bound = true;
    Bind(i);
    UpdateActiveWhenBound();
    return;
  }
}

void GameNotificationMultiRegister::UpdateRedDotPos(engine::Vec3 worldPosition) {
  MoveDot(redDot, worldPosition);
}
