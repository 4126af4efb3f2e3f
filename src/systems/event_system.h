#pragma once

#include <functional>

#include "engine/math/big_integer.h"
#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "engine/time/date_time.h"

namespace Varnholt {

class Tables;
struct EventInfoData;
struct EventMissionData;

// The live event: which schedule row and theme the player can play, the seconds to its start or
// end, what its end resets, the mission chain of the played theme and the rapid-cat offer flag.
class EventSystem {
 public:
  // The screens this system opens; each left empty logs and goes straight on to `closed`, so a
  // headless run still leaves an ended event and moves on from a cleared mission.
  struct Screens {
    std::function<void(int theme, std::function<void()> closed)> openEventEnd;
    std::function<void(std::function<void()> closed)> openMissionClear;
  };
  Screens screens;

  // Reads the tuning values, counts the cleared themes and picks the opened event and theme.
  void Init();
  // Drops the mission watches; outside main play, on a stage-map event, watches the next one.
  void InitMission();
  void UpdateMission();
  // Sets the rapid-cat offer flag from the saved show time and requests the debounced save.
  void UpdateEventStaffTime();
  void UpdateOneSeconds();

  void UpdateAllClearEvent();
  void UpdateOpendEvent();

  // True while an event is opened and its dates hold the game clock, both ends included.
  bool isEnableEnter() const;
  // A schedule row is current or upcoming but offers the player nothing.
  bool isWaitNewEvent() const { return CurOpenedEventIdx.Value() < 0 && hasCurrentRow_; }
  // Clears the event's progress, money, stage upgrades, last login and event packages from the
  // player data and asks for the debounced save.
  void EndEvent();
  // The player's data for entering the opened event anew: the event record starts (pass off,
  // no missions done, first rapid-cat offer after the appear time), the event mode's money and
  // upgrades start empty, the join is counted and the event mode has no offline time before
  // now; saved at once. The event stage itself is the stage flow's.
  void StartOpenedEvent();

  // One reward element: a costume (type 3) at level 1, anything else through the player
  // data's reward; a negative type grants nothing.
  void SetReward(int type, int idx, int grade, const engine::BigInteger& count);

  // The master data read here: Varnholt::Tables::Instance() unless replaced (tests pass their
  // own).
  void SetTables(const Tables* tables) { tables_ = tables; }

  engine::ReactiveProperty<int> CurOpenedEventIdx{-1};
  engine::ReactiveProperty<int> EventTimeProperty{0};
  engine::ReactiveProperty<bool> EventOpenProperty{false};
  engine::ReactiveProperty<bool> EventStaffProperty{false};
  int CurOpenedEventTheme = -1;
  int AllClearEventCount = 0;
  bool isInit = false;
  engine::DateTime startDate;
  engine::DateTime endDate;

  int event_clear_cost_increment = 100;
  int event_rapidcat_apeeartime = 0;
  int event_rapidcat_cooltime = 0;
  int event_rapidcat_max_count = 0;
  int event_rapidcat_ability_type = 0;
  int event_rapidcat_ability_value = 0;
  int event_rapidcat_ad_activetime = 0;

  // True while a mission is being watched (tests and the mission strip read it).
  bool IsWatchingMission() const { return !missionDisposables.Empty(); }

 private:
  const Tables* MasterData() const;
  // The schedule step at the moment `now`.
  void PickOpenedEvent(engine::DateTime now);
  int MissionCount(int theme) const;
  const EventMissionData* MissionRow(int theme, int order) const;
  void CompleteMission();
  void EndWhilePlaying(int endedTheme);
  void UpdateRapidCatOffer();
  void SendMissionAnalytics(int order);

  engine::SubscriptionGroup missionDisposables;
  // Bumped whenever the watches are dropped: a watch set up for an older chain never completes.
  int missionGeneration_ = 0;
  // The mission chain is between a completion and the closing of its popups.
  bool missionPopupOpen_ = false;
  bool hasCurrentRow_ = false;
  const Tables* tables_ = nullptr;
};

}  // namespace Varnholt
