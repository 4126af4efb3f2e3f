#pragma once

#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"

class IUserDataMode;
class MainFoodData;

// The featured dish of the current play mode: its active period and cooldown, caught up after
// a restart, and the feature's opening by its stage upgrade.
class MainFoodSystem {
 public:
  void Init();
  void Create();
  void UpdateOneSeconds();
  bool EnableSelectMainFood();
  void SelectMainFood(int slotIdx);
  void EndMainFood();
  void ResetMainFood();
  void CalculateOfflineTime();
  void CheckContentsOpen();

  int hit_menu_activetime() const { return hit_menu_activetime_; }
  int hit_menu_cooltime() const { return hit_menu_cooltime_; }
  int hit_menu_rate() const { return hit_menu_rate_; }
  // Whether the feature is open for the current mode's record.
  bool IsOpened();

  engine::ReactiveProperty<int> ResetTimeProperty{0};

 private:
  // The record of the current mode, or null before the player data is loaded.
  MainFoodData* Food() const;
  bool AnySlotOpen() const;
  void SetSelectFood(MainFoodData& food, int value);
  // A play-mode change calls none of Init and Create: the open flag is evaluated again when
  // the record it was evaluated for is no longer the current mode's.
  void EvaluatedForCurrentMode();
  void EvaluateOpen();

  int hit_menu_activetime_ = 0;
  int hit_menu_cooltime_ = 0;
  int hit_menu_rate_ = 0;
  bool isOpend = false;
  const IUserDataMode* evaluatedMode_ = nullptr;
  engine::SubscriptionGroup contentsopenDisposables;
};
