#pragma once

#include <vector>

#include "engine/reactive/reactive_property.h"
#include "engine/time/date_time.h"
#include "playerdata/records/read_only_data.h"

// One hired rapid cat of the live event.
struct EventStaffData : public IClientData {
  EventStaffData() = default;
  EventStaffData(int idx, engine::DateTime endTime) : Idx(idx), EndTime(endTime) {}

  int Idx = -1;
  engine::DateTime EndTime;  // zero date: the cat stays

  void Init(int idx, engine::DateTime endTime) {
    Idx = idx;
    EndTime = endTime;
  }
};

// Progress in the current live event.
class EventData final : public IClientData {
 public:
  EventData() = default;
  EventData(const EventData&) = delete;
  EventData& operator=(const EventData&) = delete;

  int EventIdx = 0;  // the Varnholt::EventInfo row; -1 once the event ended
  int EventTheme = 0;
  std::vector<EventStaffData> EventStaffs;
  engine::DateTime EventStaffShowTime;  // when the next rapid-cat offer appears

  // No plain fields behind these two: the writer takes their values.
  engine::ReactiveProperty<bool> PremiumPassProperty{false};
  engine::ReactiveProperty<int> MissionOrderProperty{0};

  // Starts (idx > 0) or ends the event record. `now` is the game clock and `appearSeconds` the
  // event system's "event_rapidcat_apeeartime". Requests no save.
  void SetEventIdx(int idx, int theme, engine::DateTime now, int appearSeconds);
};
