#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"
#include "engine/routine/routine.h"
#include "engine/time/date_time.h"
#include "playerdata/game_type.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/floor/play_mode_host.h"
#include "restaurant/flow/start_popup_queue.h"

namespace Varnholt {
class StageSet;
}  // namespace Varnholt
class GameRoot;
class InGameRestaurantStage;
class IUserDataMode;
class StageData;

// Stage flow: enters a play mode's stage, moves the main road to its next stage, switches
// between main and event play, and hands the registered play mode to whoever asks. It hosts the
// play mode: it attaches the floor's view when there is a window to show it in, and passes the
// floor's messages to the player.
class InGameSystem : public PlayModeHost {
 public:
  // Registers the game's start-of-play popups.
  InGameSystem();

  // Entry into a play mode from the root: the machine table of the stage, then the stage's
  // scene; action runs once it is up.
  void ChangeMode(GameType type, std::function<void()> action);
  // Shows the stage start's cover, loads the stage's atlas and then its scene; its play mode
  // sets the floor up.
  void StartGame(GameType type, std::function<void()> loadCallback);
  // The covers of a stage start: the general one, next stage in the region, new region, event.
  enum class StartCover { General, Renovate, Chapter, Seasonal };
  // Event play always shows the event cover; the first stage of a mode the general one; a
  // stage change the new-region cover when the stage before lies in another region, else the
  // next-stage cover (also when the stage before has no row).
  static StartCover CoverFor(GameType type, bool stageChange, const Varnholt::StageSet* stages,
                             int idx);
  // Moves the current mode to its next stage (clear reward, analytics, a fresh stage record,
  // money 0) and starts it; with Init only builds the first stage's record of a new player.
  // Refused (false, nothing changed) while another stage start is in flight, and on the last
  // stage that has a StageSet row.
  bool NextGameStage(bool Init);
  // Fills a stage record afresh from the master data: one machine line per StageMachine row,
  // a cashier and (unless a Diner) a chef, the guest, car and group counts of the stage.
  static void RebuildStage(StageData& stage, int stageIdx);
  // The end of a stage's set-up: queues what the player meets first (welcome toast, first-stage
  // guide, tutorials, offline reward, helpers' gifts, package offer, mission pass), fades the
  // loading cover and then opens them one after another. Also arms the stage-2 boost tutorial.
  void InitPopups() override;
  void LoadModeUI() override;
  void UnLoadModeUI() override;
  void FloorPlaced(InGameRestaurantStage& stage) override;
  // Plugs a start-of-play popup in; one that is never registered is skipped with a log line.
  void RegisterStartPopup(StartPopup popup, StartPopupOpener opener) {
    startPopups_.Register(popup, std::move(opener));
  }
  const StartPopupOpeners& StartPopups() const { return startPopups_; }
  // The offline earnings offered on entering mode at now, in seconds, when they are due: a
  // machine works, the mode was left before, no tutorial runs and the absence is strictly above
  // "offline_reward_min_time"; held to "offline_reward_max_time" (stretched by the offline-time
  // ability).
  static std::optional<int> OfflineRewardSeconds(GameRoot& root, IUserDataMode& mode,
                                                 engine::DateTime now);
  // The latest run of the start-of-play queue; null before the first stage has loaded.
  const StartPopupQueue* PopupQueue() const { return popupQueue_.get(); }
  // The floor of the started stage could not load; the start is over all the same.
  void StageStartFailed() override { stageStartInFlight_ = false; }
  bool IsStageStartInFlight() const { return stageStartInFlight_; }
  bool firstInit = false;
  // Empties the start-of-play queue; cleared when a play mode is entered.
  std::function<void()> NextActionClear;
  // The stage-2 boost tutorial's watch of the first machine's copies.
  engine::SubscriptionGroup tutoDisposable;
  // The cheat panel's stage jump, run on the game root: once no screen is open, the current
  // mode starts stageIdx afresh (new slots and staff, no upgrades, no money), saves and enters
  // play again. A stage without a StageSet row changes nothing.
  engine::Routine CheatGoToGameStage(int stageIdx);
  // Leaves the running play mode for type: saves at once, stamps the last login and unloads the
  // mode now, and at the end of the frame switches the data mode and starts type. Unless forced,
  // None and the running type are ignored; a switch while a stage start is in flight is refused.
  // False when nothing was started (callBack then never runs).
  bool ChangeInGameMode(GameType type, bool isForce, std::function<void()> callBack);
  // The event mode's stage becomes the first stage of the opened event's theme, with the
  // event's record, money and upgrades started afresh; saved at once. Run by the mode switch
  // with the event data current; nothing changes when the theme has no stage.
  void NewEventStage();

  // The play mode that registered last; empty until one does.
  engine::Handle<InGameMode> CurInGame;
  void RegisteInGame(InGameMode* mode) override { CurInGame = engine::Handle<InGameMode>(mode); }
  // The current play mode as T; null when there is none or it is another kind.
  template <class T>
  T* GetInGame() const {
    return dynamic_cast<T*>(CurInGame.Get());
  }

 private:
  // From a stage change or mode switch until the new floor is set up.
  bool stageStartInFlight_ = false;
  StartPopupOpeners startPopups_;
  std::shared_ptr<StartPopupQueue> popupQueue_;
  // Alive while a helped-offline popup is queued or open: the popup pays the day's gifts, so
  // a second one must not be queued behind it.
  std::weak_ptr<bool> helpedOfflinePending_;
  // The placed floor's messages for the player.
  engine::SubscriptionGroup floorWatch_;
};
