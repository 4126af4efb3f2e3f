#pragma once

namespace Varnholt {

// Live events; so far no event is ever open.
class EventSystem {
 public:
  void Init();
  void InitMission();
  void UpdateEventStaffTime();
  void UpdateOneSeconds();
  // Resets the event progress and the event mode's data, drops the bought event packages and
  // asks for a save.
  void EndEvent();
  int CurOpenedEventTheme = -1;
  int event_rapidcat_apeeartime = 0;
  int AllClearEventCount = 0;
};

}  // namespace Varnholt
