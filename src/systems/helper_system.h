#pragma once

#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"

// Helper invitations: a list of helper cats drawn by tier, one invited for a stay, then a
// cooldown before the next list. The cycle lives in the player data and is counted once per
// second from its stored start.
class HelperSystem {
 public:
  void Init();
  void Create();
  void UpdateOneSeconds();
  // A list is ready to choose from (or the cycle has not started).
  bool EnableInvite() const;
  // Invites the helper of that Helper row. Refused (false) unless a list is ready and the row
  // is on it: a second choice must not spawn a second helper.
  bool CreateHelper(int index);
  void ResetInvite();
  void EndInvite();
  void CreateList();
  void CalculateOfflineTime();
  void SubscribeOpen();
  bool IsOpened() const { return isOpened; }

  int tier1_min_count = 2, tier1_max_count = 2;
  int tier2_min_count = 2, tier2_max_count = 3;
  int tier3_min_count = 0, tier3_max_count = 1;
  int helped_reward_gem = 1;
  int helped_min_count = 4, helped_max_count = 6;
  int invite_appear_timer = 300;
  int invite_appear_cooltime = 1800;
  engine::ReactiveProperty<int> ResetTimeProperty{-1};

 private:
  void SetInvite(int value);
  void SpawnHelper();

  engine::SubscriptionGroup open_disposables;
  bool isOpened = false;
};
