#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"
#include "systems/game_notification_system.h"

namespace engine {
class SceneObject;
}  // namespace engine

// One red dot bound to one badge entry: shown exactly while the entry's flag is on. It binds
// when created (awakeRegit) or when Init names its entry. Every rebuild of the badge model
// replaces the entries, so a bound dot binds again to the new entry of the same key; an entry
// that does not exist leaves the dot as the asset set it.
class GameNotificationRegister : public engine::Component {
 public:
  using NotificationCategory = GameNotificationSystem::NotificationCategory;

  bool awakeRegit = false;
  NotificationCategory category = NotificationCategory::SlotGroupOpen;
  int targetIdx = -1;
  int targetSubIdx = -1;
  engine::Handle<engine::SceneObject> redDot;
  engine::SubscriptionGroup disposables;

  // Shows or hides the dot by the entry's flag; without an entry the dot stays as it is.
  void UpdateActive();
  void Init(int targetIdx, int targetSubIdx);
  void Init(NotificationCategory category, int targetIdx, int targetSubIdx);
  void SetReddot(engine::Handle<engine::SceneObject> dot) { redDot = dot; }
  void SetCategory(NotificationCategory value) { category = value; }
  void UpdateRedDotPos(engine::Vec3 worldPosition);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Key {
    NotificationCategory category;
    int targetIdx;
    int targetSubIdx;
  };
  // Subscribes the dot to the key's entry in group; false when there is no such entry.
  bool Bind(const Key& key, engine::SubscriptionGroup& group);
  void WatchRebuilds();
  void OnRebuilt();

  // The binding made at creation; it lives as long as the component.
  engine::SubscriptionGroup creationBinding_;
  std::optional<Key> creationKey_;
  std::optional<Key> initKey_;
  engine::Subscription rebuildWatch_;
};

// One red dot for several badge entries: shown while any of them is on.
class GameNotificationMultiRegister : public engine::Component {
 public:
  using NotificationCategory = GameNotificationSystem::NotificationCategory;

  struct Data {
    bool awakeRegit = false;
    NotificationCategory category = NotificationCategory::SlotGroupOpen;
    int targetIdx = -1;
    int targetSubIdx = -1;
    bool on = false;
    // The subscription of this entry (made at creation or by Init), or none.
    engine::Subscription disposables;
    bool bound = false;
    // Whether the last binding found its entry in the badge model.
    bool found = false;
  };

  engine::Handle<engine::SceneObject> redDot;
  std::vector<Data> listNoti;

  void UpdateActive();
  // Binds the first entry of the category by that entry's own targets (the arguments are not
  // used); nothing for an entry bound at creation.
  void Init(NotificationCategory category, int targetIdx, int targetSubIdx);
  void UpdateRedDotPos(engine::Vec3 worldPosition);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Bind(std::size_t index);
  void OnRebuilt();
  // UpdateActive once an entry is bound: with none found the dot keeps the asset's state.
  void UpdateActiveWhenBound();

  engine::Subscription rebuildWatch_;
};
