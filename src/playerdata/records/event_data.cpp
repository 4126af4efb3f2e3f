/*
 * Resets the live-event progress whenever an event starts or ends.
 */
#include "playerdata/records/event_data.h"

void EventData::SetEventIdx(int idx, int theme, engine::DateTime now, int appearSeconds) {
  EventIdx = idx;
  EventTheme = theme;
  PremiumPassProperty.Set(false);
  MissionOrderProperty.Set(0);
  // An idx of 0 or -1 leaves a default date.
  EventStaffShowTime = idx > 0 ? now.AddSeconds(appearSeconds) : engine::DateTime();
  EventStaffs.clear();
}
