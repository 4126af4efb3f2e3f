#pragma once

namespace Varnholt {

// Live events; so far no event is ever open.
class EventSystem {
 public:
  void Init();
  void InitMission();
  void UpdateEventStaffTime();
  void UpdateOneSeconds();
  int CurOpenedEventTheme = -1;
  int AllClearEventCount = 0;
};

}  // namespace Varnholt
