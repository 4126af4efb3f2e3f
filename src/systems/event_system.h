#pragma once

#include "engine/reactive/reactive_property.h"

namespace Varnholt {

class Tables;

// Live events; so far nothing opens an event, and ending one resets the event's player data.
class EventSystem {
 public:
  void Init();
  void InitMission();
  void UpdateEventStaffTime();
  void UpdateOneSeconds();

  // True while the opened event's dates hold the game clock, both ends included.
  bool isEnableEnter() const;
  // Whether the last event is over and the next one has not opened yet; so far never.
  bool isWaitNewEvent() const { return false; }
  // Clears the event's progress, money, stage upgrades, last login and event packages from the
  // player data and asks for the debounced save.
  void EndEvent();

  // The master data read here: Varnholt::Tables::Instance() unless replaced (tests pass their
  // own).
  void SetTables(const Tables* tables) { tables_ = tables; }

  engine::ReactiveProperty<int> CurOpenedEventIdx{-1};
  int CurOpenedEventTheme = -1;
  int AllClearEventCount = 0;

 private:
  const Tables* MasterData() const;

  const Tables* tables_ = nullptr;
};

}  // namespace Varnholt
