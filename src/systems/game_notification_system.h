#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"

// The model behind the red-dot badges: one entry per badge with an on/off flag, kept current by
// subscriptions to the player data and the other systems, rebuilt at each stage or mode change.
class GameNotificationSystem {
 public:
  enum class NotificationType : int { Once = 0, Passive = 1 };
  enum class NotificationCategory : int {
    SlotGroupOpen = 0,
    NextStageOpen = 1,
    EnableStageUpgrade = 2,
    EnableSlotUpgrade = 3,
    BoostEnabled = 4,
    EnableCostumeMerge = 5,
    BetterCostume = 6,
    HaveItem = 7,
    OppositeGameTypeOfflineBoost = 8,
  };
  static constexpr int kCategoryCount = 9;

  class NotificationData {
   public:
    NotificationData(NotificationType kind, NotificationCategory of, int target, int subTarget)
        : type(kind), category(of), targetIdx(target), targetSubIdx(subTarget) {}
    NotificationType type;
    NotificationCategory category;
    int targetIdx = -1;
    int targetSubIdx = -1;
    engine::ReactiveProperty<bool> on{false};
  };
  using DataPtr = std::shared_ptr<NotificationData>;

  void Create();
  // Counts the rebuilds. Every Create replaces the entries, so a view bound to one watches this
  // to bind again to the new entry instead of a dead one.
  engine::ReactiveProperty<int> Rebuilds{0};
  void UpdateNotification(NotificationCategory category);
  // The first entry of the category with both targets, or null.
  NotificationData* GetData(NotificationCategory key, int targetIdx, int targetSubIdx) const;
  void UpdateOneSeconds();
  void CheckOppositeGameTypeOfflineBoost();
  bool IsPassive(NotificationCategory category) const;
  void ChangeOnceNotification(NotificationCategory category, bool value, int targetIdx);
  void CheckChangeOnceNotification(NotificationCategory category, bool value, int targetIdx);

 private:
  void UpdateSlotGroupOpen();
  void UpdateNextStageOpen();
  void UpdateEnableStageUpgrade();
  void CheckStageUpgrade();
  void UpdateEnableSlotUpgrade();
  void UpdateBoostEnabled();
  void UpdateEnableCostumeMerge();
  void CheckCostumeMerge();
  void UpdateBetterCostume();
  void CheckBetterCostume();
  void UpdateHaveItem();
  void CheckItem(int itemIdx);
  void UpdateOppositeGameTypeOfflineBoost();
  // Whether the other mode has been away for the full offline time.
  bool OppositeAwayLongEnough() const;

  std::map<NotificationCategory, std::vector<DataPtr>> notifications;
  engine::SubscriptionGroup disposables;
  // Single-subscription slots: a recomputation of their category replaces them. The count
  // watches of owned items live in the group: only Create recomputes that category.
  engine::Subscription slotGroupOpenMoneyDisposable;
  engine::Subscription stageUpgradeMoneyDisposable;
  engine::Subscription stageUpgradeDisposable;
  engine::Subscription stageUpgradeBuffDisposable;
  engine::Subscription slotUpgradeMoneyDisposable;
  engine::Subscription costumeAddDisposable;
  engine::Subscription costumeDelDisposable;
  engine::Subscription equipCostumeAddDisposable;
  engine::Subscription equipCostumeDelDisposable;
  engine::Subscription compareCostumeAddDisposable;
  engine::Subscription compareCostumeDelDisposable;
  engine::Subscription itemAddDisposable;
  engine::Subscription itemDelDisposable;
  // Copies of the per-second check of category 8 waiting for the offline time to be reached.
  int ActionUpdateOneSecond = 0;
};
