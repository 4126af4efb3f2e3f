#pragma once

#include "engine/math/big_integer.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"

class InGameRestaurantSlotGroup;

// One copy of a food machine. The dispatcher reserves an idle copy for a cook, the cook works
// there, and the copy is free again at once (work type 1) or after cooling down (any other).
class InGameRestaurantSlot {
 public:
  enum class State { Closed = 0, WaitOpen = 1, Idle = 2, Process = 3, Grow = 4 };
  // Work type 1: the cook's work is the whole production.
  static constexpr int kWholeWork = 1;

  void Init(InGameRestaurantSlotGroup& group, bool opend, engine::Vec3 position,
            engine::Vec3 workSpot);
  void SetOpend(bool value);
  void SetWaitOpend();
  // The player's tap on the box of a waiting copy.
  void OpenBox();
  void ChangeState(State s);
  void ReservtionWork() { ChangeState(State::Process); }
  void StartWork() {}
  void EndWork();
  void CalcProductionTime();
  void OnChangeLevel(int level);
  // The cooling step; runs the dispatcher when the copy is free again.
  void Tick(float deltaTime);

  bool isEnableWork() const { return state == State::Idle; }
  bool isWaitOpen() const { return state == State::WaitOpen; }
  int SlotGroupIdx() const;
  // Share of the cooling done, for the progress bar.
  float GrowProgress() const { return GrowTime > 0.0f ? deltaTime / GrowTime : 1.0f; }

  State state = State::Closed;
  engine::Vec3 Position;
  engine::Vec3 Trans;  // the work spot
  float ProductionTime = 2.0f;
  float GrowTime = 2.0f;
  engine::BigInteger ObjectValue{100};
  int machine_type = kWholeWork;
  int machine_work_time = 0;
  float deltaTime = 0.0f;

 private:
  InGameRestaurantSlotGroup* SlotGroup = nullptr;
  engine::SubscriptionGroup subscriptions_;
};
