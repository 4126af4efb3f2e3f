/*
 * Carries the game from one stage or mode to the next. A change saves, unloads the running floor,
 * waits for the end of the frame, rewrites the stage record and then loads a scene under a loading
 * cover. Once the floor is up, InitPopups builds the queue of popups and tutorials, and the queue
 * starts when the cover has gone. Two flags tie this together: stageStartInFlight_ refuses a
 * second change during the first, and firstInit tells a stage change (true) from an arrival in the
 * mode (false).
 */
#include "restaurant/flow/in_game_system.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/root/scene_system.h"
#include "core/sound/sound_player.h"
#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/device/prefs.h"
#include "engine/log/log.h"
#include "engine/math/saturate.h"
#include "engine/routine/awaitables.h"
#include "engine/scene/world.h"
#include "masterdata/define.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/event_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/staff_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/start_popups.h"
#include "restaurant/view/floor_presentation.h"
#include "restaurant/view/visuals/stage_atlas.h"
#include "systems/ability_system.h"
#include "systems/ad_supply_system.h"
#include "systems/buff_system.h"
#include "systems/event_system.h"
#include "systems/game_notification_system.h"
#include "systems/helper_system.h"
#include "systems/main_food_system.h"
#include "systems/shop_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/popups/popup_toast_small.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/event/event_screen_flow.h"
#include "ui/screens/shop/package_offer.h"

namespace {

// An error is logged and not returned, so callers carry on with whatever the table then holds. The
// stage index is read by the caller, which must call again after the index or the mode changes.
void RecalculateUpgradeTable(const GameRoot& root, int stageIdx) {
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  if (machines == nullptr) {
    return;
  }
  if (auto error = Varnholt::StageMachineExtention::CalculateUpgradeTable(
          *machines, *tables, stageIdx, root.CurGameType == GameType::Event)) {
    engine::Log().error("Machine upgrade table of stage {}: {}", stageIdx, *error);
  }
}

void SendAnalytics(GameRoot& root, const std::string& name, VhParameterList parameters) {
  // Without an analytics plugin the event is dropped silently, so callers need no check of their
  // own.
  if (auto& analytics = root.PluginSystem().AnalyticsProp) {
    analytics->AllEvent(IngameEventType::None, name, std::move(parameters));
  }
}

// The last stage of the main road that the chapter analytics cover.
constexpr int kLastChapterStage = 7;
// The boost tutorial, armed on stage 2 by the first machine's box.
constexpr const char* kBoostTutorial = "5";

// Stage 2: the boost tutorial starts when the player opens the box of the first machine line,
// if that line had no copy when the stage loaded.
void ArmBoostTutorial(GameRoot& root, engine::SubscriptionGroup& watch, SlotData& firstSlot) {
  if (firstSlot.SlotCount != 0) {
    return;
  }
  // The subscription and the box callback can outlive this root, so both reach it through a handle
  // and do nothing once it has gone.
  engine::Handle<GameRoot> handle(&root);
  watch.Add(firstSlot.SlotCountProperty.Subscribe([handle, &watch](int count) {
    GameRoot* live = handle.Get();
    if (count <= 0 || live == nullptr) {
      return;
    }
    auto* restaurant = live->InGameSystem().GetInGame<InGameRestaurant>();
    InGameRestaurantStage* floor = restaurant == nullptr ? nullptr : restaurant->GetStage();
    if (floor != nullptr && !floor->SlotList.empty()) {
      floor->SlotList.front()->OpenBoxCallBack = [handle] {
        if (GameRoot* current = handle.Get()) {
          current->TutorialSystem().StartTutorial(kBoostTutorial, true);
        }
      };
    }
    // Clearing the group drops this very subscription, so it acts once. It stays the last
    // statement because the running callback may go with it.
    watch.Clear();
  }));
}

// Every mission of the opened theme is cleared; a theme without missions has none to clear.
bool AllMissionsCleared(GameRoot& root) {
  const int theme = root.EventSystem().CurOpenedEventTheme;
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* missions = tables == nullptr ? nullptr : tables->GetTable<Varnholt::EventMission>();
  if (missions == nullptr) {
    return false;
  }
  int count = 0;
  for (const auto& row : missions->DataList()) {
    if (row.theme() == theme) {
      ++count;
    }
  }
  // With eight rows for the theme, a record of 8 is true and 7 is false. The test on count keeps a
  // theme with no rows and a record of 0 from passing as complete.
  return count > 0 &&
         root.UserData().GetRecordValue(Config::RecordKeys::SeasonalMissionClear, theme) == count;
}

::Loading* CoverOf(GameRoot& root, InGameSystem::StartCover cover) {
  // The result can be null when the root has no such cover, so callers test it before use.
  switch (cover) {
    case InGameSystem::StartCover::Seasonal:
      return root.SeasonalLoading.Get();
    case InGameSystem::StartCover::Renovate:
      return root.RenovateLoading.Get();
    case InGameSystem::StartCover::Chapter:
      return root.ChapterLoading.Get();
    case InGameSystem::StartCover::General:
      break;
  }
  return root.Loading.Get();
}

// Fades the cover the stage start showed (event, next stage, new region or the plain one) and
// then starts the queue; after a next-stage or new-region cover the stage-open effect plays
// first. A cover that is not up does not hold the queue back.
void HideCoverThenStart(GameRoot& root, const std::shared_ptr<StartPopupQueue>& queue,
                        bool stageChange) {
  ::Loading* cover = nullptr;
  bool stageOpen = false;
  if (root.CurGameType == GameType::Event) {
    cover = root.SeasonalLoading.Get();
  } else if (stageChange) {
    ::Loading* renovate = root.RenovateLoading.Get();
    // The choice StartGame made is read back from the screen: the renovate cover if it is active,
    // otherwise the chapter cover.
    cover = renovate != nullptr && renovate->Owner().ActiveSelf() ? renovate
                                                                  : root.ChapterLoading.Get();
    stageOpen = true;
  } else {
    cover = root.Loading.Get();
  }
  // The queue's entries belong to the root that made it: a cover that goes after that root has
  // been replaced (a restart while the cover held) starts nothing.
  std::function<void()> start = [handle = engine::Handle<GameRoot>(&root), queue] {
    if (handle.Get() != nullptr) {
      queue->Next();
    }
  };
  // The plain start is replaced by one that opens the stage effect and moves the queue on only
  // when that effect hands over.
  if (stageOpen) {
    start = [handle = engine::Handle<GameRoot>(&root), queue] {
      if (GameRoot* live = handle.Get()) {
        live->InGameSystem().StartPopups().Open(StartPopup::StageOpenEffect, {},
                                                [queue] { queue->Next(); });
      }
    };
  }
  if (cover != nullptr && cover->Owner().ActiveInHierarchy()) {
    cover->Hide(false, std::move(start));
  } else {
    start();
  }
}

}  // namespace

// Returns the whole seconds to reward, or nothing when no reward is due. With a minimum of 600, a
// maximum of 7200 and an ability of 150, the cap becomes 10800: an absence of 9000 seconds gives
// 9000, and one of 20000 gives 10800.
std::optional<int> InGameSystem::OfflineRewardSeconds(GameRoot& root, IUserDataMode& mode,
                                                      engine::DateTime now) {
  int working = 0;
  // Machines with no copy earned nothing while the player was away, so at least one working
  // machine is needed.
  for (const auto& [machine, slot] : mode.GetStageData().SlotState) {
    if (slot && slot->SlotCount > 0) {
      ++working;
    }
  }
  const engine::DateTime last = mode.LastLoginTime();
  // A last login of zero ticks must stop here, or the absence would be counted from the start of
  // the calendar and always reach the cap.
  if (root.TutorialSystem().IsActive("") || working == 0 || last.Ticks() == 0) {
    return std::nullopt;
  }
  // A clock set back gives a negative absence; it counts as none.
  const std::int64_t awayTicks = std::max<std::int64_t>(0, now.Ticks() - last.Ticks());
  const double awaySeconds =
      static_cast<double>(awayTicks) / static_cast<double>(engine::DateTime::kTicksPerSecond);
  const int minTime = Varnholt::DefineValue("offline_reward_min_time").value_or(0);
  int maxTime = Varnholt::DefineValue("offline_reward_max_time").value_or(0);
  const float ability =
      root.AbilitySystem().GetAbilityBuffValue(AbilitySystem::AbilityType::OfflineTime);
  if (ability > 0.0f) {
    // The ability is a percentage of the cap and not an addition to it: 150 makes 7200 into 10800.
    // Zero or less leaves the cap alone.
    maxTime = engine::TruncateToInt(ability * static_cast<float>(maxTime) / 100.0f);
  }
  // An absence of exactly the minimum gives nothing. The fraction counts here but is cut off
  // below: 600.5 seconds pass a minimum of 600 and return 600.
  if (!(awaySeconds > static_cast<double>(minTime))) {
    return std::nullopt;
  }
  const std::int64_t whole = awayTicks / engine::DateTime::kTicksPerSecond;
  return whole < maxTime ? static_cast<int>(whole) : maxTime;
}

InGameSystem::InGameSystem() {
  RegisterStartPopups(startPopups_);
}

// Starts the scene for a mode whose data is already current. The action runs when the scene has
// loaded.
void InGameSystem::ChangeMode(GameType type, std::function<void()> action) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  if (root->UserData().CurMode != nullptr) {
    RecalculateUpgradeTable(*root, root->UserData().CurMode->GetStageData().StageIdx);
  }
  // Dropped without being called: it could only clear the queue of the stage being left.
  NextActionClear = nullptr;
  // Marks what follows as an arrival. StartGame then takes the plain cover, or the seasonal one
  // for an event, and InitPopups considers the offline reward in place of the welcome toast.
  firstInit = false;
  StartGame(type, std::move(action));
}

// The event test comes first, so an event uses the seasonal cover even on a stage change. On the
// main road the region of idx is compared with that of idx - 1: if stage 4 is in region 1 and
// stage 5 in region 2, entering 5 gives the chapter cover. A missing row counts as the same
// region.
InGameSystem::StartCover InGameSystem::CoverFor(GameType type, bool stageChange,
                                                const Varnholt::StageSet* stages, int idx) {
  if (type == GameType::Event) {
    return StartCover::Seasonal;
  }
  if (!stageChange) {
    return StartCover::General;
  }
  const Varnholt::StageSetData* previous = stages == nullptr ? nullptr : stages->GetData(idx - 1);
  const Varnholt::StageSetData* current = stages == nullptr ? nullptr : stages->GetData(idx);
  const bool newRegion =
      previous != nullptr && current != nullptr && previous->region() != current->region();
  return newRegion ? StartCover::Chapter : StartCover::Renovate;
}

// Raises the cover, asks for the atlas and then changes the scene. The cover stays up when this
// returns; InitPopups takes it down once the floor is ready.
void InGameSystem::StartGame(GameType type, std::function<void()> loadCallback) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  IUserDataMode* mode = root->UserData().CurMode;
  const int idx = mode == nullptr ? 0 : mode->GetStageData().StageIdx;
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  // Here firstInit plays the part of the stage-change flag: it is true once InitPopups has run in
  // this mode.
  const StartCover choice = CoverFor(
      type, firstInit, tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageSet>(), idx);
  // Every stage start covers the game until the new floor is set up; the start of play's queue
  // hides the same cover and waits for it to be gone, so nothing opens under it, and after a
  // stage change the stage-open flash plays over a floor that is there.
  ::Loading* cover = CoverOf(*root, choice);
  if (cover != nullptr) {
    // The image is set before Show, so the cover does not appear with the picture of an earlier
    // stage.
    if (choice == StartCover::Chapter) {
      cover->SetRegionImage();
    } else if (choice == StartCover::Renovate) {
      cover->SetStageImage();
    }
    cover->Show(true);
  }
  // The atlas is asked for before the scene: loads complete in request order, so it is there
  // before the stage's template, and the floor is drawn from it, without the scene waiting.
  Config* config = Config::Instance();
  engine::Runtime* runtime = engine::Runtime::Current();
  if (config != nullptr && runtime != nullptr) {
    StageAtlas::Register(runtime->GetAssets(), idx);
    config->LoadStageAtlas(StageAtlas::Address(idx), nullptr);
  }
  // Loading takes time and the cover may be destroyed meanwhile, so the callback holds a handle
  // and not the pointer.
  const engine::Handle<::Loading> raised(cover);
  root->SceneSystem().ChangeScene(type, [this, raised, loadCallback = std::move(loadCallback)] {
    // A scene without a restaurant has no floor to wait for, and no queue would take the cover
    // down: it goes at once rather than cover the game for good.
    if (GetInGame<InGameRestaurant>() == nullptr) {
      // InitPopups normally clears this flag. If it stayed set here, later stage and mode changes
      // would go on being refused.
      stageStartInFlight_ = false;
      if (::Loading* up = raised.Get(); up != nullptr && up->Owner().ActiveSelf()) {
        up->Hide(true, nullptr);
      }
    }
    // Runs with or without a restaurant in the scene, after any stray cover has been told to hide.
    if (loadCallback) {
      loadCallback();
    }
  });
}

void InGameSystem::LoadModeUI() {
  if (GameRoot* root = GameRoot::Instance()) {
    root->UISystem().OpenUI<HUDTotal>();
  }
}

void InGameSystem::UnLoadModeUI() {
  if (GameRoot* root = GameRoot::Instance()) {
    root->UISystem().UnLoadUIAll();
  }
}

// Connects a newly placed floor to the screens: its messages become toasts and a tap on the
// part-timer opens its popup.
void InGameSystem::FloorPlaced(InGameRestaurantStage& stage) {
  // The watches of the previous floor go first, so one message cannot be answered twice.
  floorWatch_.Clear();
  floorWatch_.Add(stage.Events().Watch<PlayerMessage>([](const PlayerMessage& message) {
    if (GameRoot* root = GameRoot::Existing()) {
      // The key is copied into the callback, which may run after the message itself has gone.
      root->UISystem().OpenUI<PopupToastSmall>(
          [key = std::string(message.key)](PopupToastSmall* toast) { toast->SetText(key); }, {},
          true);
    }
  }));
  floorWatch_.Add(stage.Events().Watch<PartTimerTapped>([](const PartTimerTapped&) {
    if (GameRoot* root = GameRoot::Existing()) {
      event_screen_flow::OpenRapidCat(root->UISystem());
    }
  }));
  // Only a run that draws has a world to show the floor in; a headless floor costs no sprites
  // and no widgets (nobody taps or reads them there).
  if (engine::World::For(stage.GetRuntime()) != nullptr) {
    AttachFloorPresentation(stage);
  }
}

// Collects what should open at the start of play, one entry after another. The order of the pushes
// is the order of showing, and each entry must call its hand-over before the next can open.
// Nothing opens during the collecting; HideCoverThenStart sets the queue going at the end.
void InGameSystem::InitPopups() {
  // Cleared before the early return, so a start without mode data does not block later changes.
  stageStartInFlight_ = false;
  GameRoot* root = GameRoot::Instance();
  IUserDataMode* mode = root == nullptr ? nullptr : root->UserData().CurMode;
  if (mode == nullptr) {
    firstInit = true;
    return;
  }
  UserDataSystem& user = root->UserData();
  ::TutorialSystem& tutorials = root->TutorialSystem();
  StageData& stage = mode->GetStageData();
  const int s = stage.StageIdx;
  const engine::DateTime now = TimeSystem::GetCurTime();

  std::shared_ptr<StartPopupQueue> queue = StartPopupQueue::Create();
  popupQueue_ = queue;
  // Drops a boost-tutorial watch left from the previous stage, whose slot data is no longer the
  // one in play.
  tutoDisposable.Clear();
  // The weak pointer lets this function outlive the queue, after which calling it does nothing.
  NextActionClear = [weak = std::weak_ptr<StartPopupQueue>(queue)] {
    if (const auto run = weak.lock()) {
      run->Clear();
    }
  };
  // The helper borrows the queue only for the length of this method, while the entry it pushes
  // copies the popup and the request because it runs later.
  const auto queuePopup = [this, &queue](StartPopup popup, StartPopupRequest request = {}) {
    queue->Push(std::string(StartPopupName(popup)),
                [this, popup, request](std::function<void()> handOver) {
                  startPopups_.Open(popup, request, std::move(handOver));
                });
  };
  const auto queueTutorial = [&queue, root](const std::string& key) {
    queue->Push("tutorial " + key,
                [handle = engine::Handle<GameRoot>(root), key](std::function<void()> handOver) {
                  GameRoot* live = handle.Get();
                  if (live == nullptr) {
                    return;
                  }
                  // Set before the tutorial starts, so one that ends at once still hands over and
                  // the queue does not stall.
                  live->TutorialSystem().OnActiveTutoEnd = std::move(handOver);
                  live->TutorialSystem().StartTutorial(key, false);
                });
  };

  if (firstInit) {
    queuePopup(StartPopup::WelcomeToast);
  }
  if (s == 2 && !tutorials.IsClearTuto(kBoostTutorial)) {
    // With NoAds the tutorial is marked as done without being shown, so it is not armed on a later
    // visit either.
    if (root->ShopSystem().NoAds) {
      tutorials.TutoClear(kBoostTutorial);
    } else if (!stage.SlotState.Empty()) {
      // The first entry of SlotState stands for the first machine line; RebuildStage adds the
      // entries in table order.
      ArmBoostTutorial(*root, tutoDisposable, *stage.SlotState.begin()->second);
    }
  } else if (s == 1) {
    // Handed over when the guide closes, so what is queued behind it still shows.
    queuePopup(StartPopup::PlayGuide);
  }
  if (ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::costume)) {
    queueTutorial("3");
  }
  // Queued on the main road only. ChangeInGameMode marks this tutorial as done when the player
  // enters the event.
  if (ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::eventopen) &&
      root->CurGameType == GameType::Main && root->EventSystem().isEnableEnter()) {
    queueTutorial("6");
  }
  if (root->CurGameType == GameType::Event) {
    queueTutorial("7");
  }
  // Time away counts only on arrival. After a stage change the player was here all along, so both
  // offline popups are skipped.
  if (!firstInit) {
    if (const std::optional<int> seconds = OfflineRewardSeconds(*root, *mode, now)) {
      queuePopup(StartPopup::OfflineReward, StartPopupRequest{*seconds, 0});
    }
    const engine::DateTime helped = user.LastHelpedTime;
    // Due again from the midnight after the last help, not 24 hours later: help at 23:50 makes it
    // due ten minutes on. Zero ticks count as due.
    const bool helpedDue = helped.Ticks() == 0 || now.Ticks() >= helped.StartOfDay().Ticks() +
                                                                     engine::DateTime::kTicksPerDay;
    if (helpedDue && ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::helper) &&
        helpedOfflinePending_.expired()) {
      // The flag's value is never read; its lifetime is the signal. While a queue entry or an open
      // popup holds it, helpedOfflinePending_ has not expired and a second one is not queued.
      auto pending = std::make_shared<bool>(true);
      helpedOfflinePending_ = pending;
      queue->Push(std::string(StartPopupName(StartPopup::HelpedOffline)),
                  [this, pending](std::function<void()> handOver) {
                    // The mark lives while the popup is open and goes when it has closed.
                    auto held = std::make_shared<std::shared_ptr<bool>>(pending);
                    // The extra shared_ptr around the mark lets the closing callback release it at
                    // that moment, even if the callback object itself lives longer.
                    startPopups_.Open(StartPopup::HelpedOffline, {},
                                      [held, handOver = std::move(handOver)] {
                                        held->reset();
                                        handOver();
                                      });
                  });
    }
  }
  if (const Varnholt::ShopPackageData* offer = package_offer::OfferToMake(*root, now)) {
    // Only the index goes into the entry, so nothing depends on the table row when the popup opens
    // later.
    const int idx = offer->idx();
    queue->Push(std::string(StartPopupName(StartPopup::PackageOffer)), [this,
                                                                        idx](std::function<void()>
                                                                                 handOver) {
      startPopups_.Open(StartPopup::PackageOffer, StartPopupRequest{0, idx}, std::move(handOver));
    });
  }
  if (root->CurGameType == GameType::Event && AllMissionsCleared(*root)) {
    queuePopup(StartPopup::SeasonPass);
  }
  // Set before the queue starts: an entry that runs at once sees the stage as entered.
  const bool stageChange = firstInit;
  // The old value was copied just above, since HideCoverThenStart still needs to know which kind
  // of start this was. From now on the next start in this mode counts as a stage change.
  firstInit = true;
  HideCoverThenStart(*root, queue, stageChange);
}

// Resets a stage record to the beginning of the given stage: its machines, its starting staff and
// its customer counts. It does not save, so callers do that once the rest of their changes are
// made.
void InGameSystem::RebuildStage(StageData& stage, int stageIdx) {
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* stages = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageSet>();
  const Varnholt::StageSetData* row = stages == nullptr ? nullptr : stages->GetData(stageIdx);
  // Tested before anything is cleared, so an unknown stage leaves the old record whole.
  if (row == nullptr) {
    engine::Log().error("stage {} has no StageSet row; its record is left as it is", stageIdx);
    return;
  }
  stage.SlotState.Clear();
  if (const auto* machines = tables->GetTable<Varnholt::StageMachine>()) {
    for (const auto& machine : machines->DataList()) {
      if (machine.stage() == stageIdx) {
        stage.SlotState.Add(
            machine.machine_num(),
            std::make_shared<SlotData>(machine.machine_num(), 0, 1,
                                       static_cast<float>(machine.manufacture_time()), 1));
      }
    }
  }
  const auto* define = tables->GetTable<Varnholt::Define>();
  const auto* speedRow = define == nullptr ? nullptr : define->GetData("crew_move_speed");
  // The slots are already replaced at this point, so a missing row is logged and the staff get a
  // speed of 1.0 rather than leaving a half-built record.
  if (speedRow == nullptr) {
    engine::Log().error("the Define table has no \"crew_move_speed\"");
  }
  // Hundredths: 150 walks at 1.5.
  const float speed = speedRow == nullptr ? 1.0f : static_cast<float>(speedRow->value()) / 100.0f;
  stage.StaffDatas.Clear();
  const int cashier = static_cast<int>(Config::StaffType::Cashier);
  stage.StaffDatas.Add(cashier, std::make_shared<StaffData>(cashier, 1, speed));
  // A diner starts with the cashier alone; other stage types also get a chef.
  if (row->type() != static_cast<int>(Config::StageType::Diner)) {
    const int chef = static_cast<int>(Config::StaffType::Chef);
    stage.StaffDatas.Add(chef, std::make_shared<StaffData>(chef, 1, speed));
  }
  const auto& customers = row->customers();
  // The row may list fewer than three customer counts; missing ones read as 0, so {4, 2} becomes
  // 4, 2, 0.
  const auto count = [&customers](std::size_t i) {
    return i < customers.size() ? customers[i] : 0;
  };
  stage.Init(stageIdx, count(0), count(1), count(2), 0);
}

// True means the change was scheduled, not that it is done: the record is rewritten at the end of
// the frame. With Init the current stage is rebuilt in place, with no clear reward, no step
// forward and no scene start, which is left to the caller.
bool InGameSystem::NextGameStage(bool Init) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || root->UserData().CurMode == nullptr) {
    return false;
  }
  // A second request during a change would move the stage on twice. Init passes because it does
  // not advance.
  if (stageStartInFlight_ && !Init) {
    engine::Log().warn("A stage start is still in flight; the next stage waits for it");
    return false;
  }
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* stages = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageSet>();
  const int current = root->UserData().CurMode->GetStageData().StageIdx;
  // Init stays on the current stage, so it needs the table but no row for the next one.
  if (stages == nullptr || (!Init && stages->GetData(current + 1) == nullptr)) {
    // The last stage of the road stays; a stage without rows could not be played.
    engine::Log().warn("Stage {} is the last one; there is no next stage", current);
    return false;
  }
  UserDataSystem& user = root->UserData();
  // Saved while the old stage is still whole, before its floor is unloaded.
  user.Save(true);
  if (InGameMode* mode = CurInGame.Get()) {
    mode->UnLoad();
  }
  // The handle is emptied at once, so nothing finds the unloaded floor through it during the rest
  // of the frame.
  CurInGame = {};
  if (!Init) {
    stageStartInFlight_ = true;
  }
  // The old floor goes with this frame; its data is replaced once nothing of it runs.
  root->WaitEndFrameCallback([this, root, Init] {
    UserDataSystem& data = root->UserData();
    IUserDataMode* mode = data.CurMode;
    const Varnholt::Tables* all = Varnholt::Tables::Instance();
    const auto* stageSet = all == nullptr ? nullptr : all->GetTable<Varnholt::StageSet>();
    // Mode and tables are looked up again because the frame went on in between. The flag is
    // released on this way out, as no scene start will follow to do it.
    if (mode == nullptr || stageSet == nullptr) {
      stageStartInFlight_ = false;
      return;
    }
    const engine::DateTime now = TimeSystem::GetCurTime();
    StageData& stage = mode->GetStageData();
    int cur = stage.StageIdx;
    if (!Init) {
      // Sent before the reset further down, which empties the upgrade count reported here.
      SendAnalytics(*root, "m_stage_clear",
                    {{"lv", cur}, {"num", static_cast<int>(mode->UpdatedData().Count())}});
      // Stage 7 sends both m_stage_clear and m_chapter_clear_1_7; stage 8 sends only the first.
      if (cur <= kLastChapterStage) {
        SendAnalytics(*root, fmt::format("m_chapter_clear_1_{}", cur), {});
      }
      // The reward belongs to the stage just cleared, so it is read before the index moves on. A
      // key index below 1 means the stage gives none.
      if (const auto* row = stageSet->GetData(cur);
          row != nullptr && row->clear_reward_suitcasekey_idx() >= 1) {
        data.SetReward(static_cast<int>(Config::RewardType::Item),
                       row->clear_reward_suitcasekey_idx(),
                       engine::BigInteger(row->clear_reward_suitcasekey_count()), true);
      }
      stage.UpgradeStageIdx(*stageSet);
      // From here on cur is the stage about to be played, and the table, the slots and the staff
      // are all built for it.
      cur = stage.StageIdx;
    }
    RecalculateUpgradeTable(*root, cur);
    RebuildStage(stage, cur);
    if (engine::Prefs* prefs = ProjectUtility::DevicePrefs()) {
      prefs->SetString(ProjectUtility::SAVE_STAGE_CLEAR_TIME_KEY, std::to_string(now.Ticks()));
    }
    mode->UpdatedData().Clear();
    root->EventSystem().InitMission();
    root->BuffSystem().Create();
    root->GameNotification().Create();
    // Created afresh: nothing picked or timed on the stage left may carry over.
    root->AdSupplySystem().Create();
    root->MainFoodSystem().Create();
    root->HelperSystem().Create();
    root->TutorialSystem().ClearRegisiter();
    // Money does not carry over between stages. The HUD is synced after this, so it shows the new
    // amount, and the save comes last to take in the whole change.
    mode->Money().Set(engine::BigInteger(0));
    data.SyncHUDCurrency(-1);
    data.Save(false);
    if (SoundPlayer* sound = SoundPlayer::Instance()) {
      sound->Init();
    }
    // The flag set before the wait stays up through this scene load, until InitPopups or the scene
    // callback clears it.
    if (!Init) {
      StartGame(root->CurGameType, {});
    }
  });
  return true;
}

// Leaves the running floor and enters the given mode. False means nothing was touched; true means
// the switch will happen at the end of the frame, with callBack passed on to the root's mode
// change.
bool InGameSystem::ChangeInGameMode(GameType type, bool isForce, std::function<void()> callBack) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return false;
  }
  // Force skips both tests, so the current mode can be entered again from the start.
  if (!isForce && (type == GameType::None || type == root->CurGameType)) {
    return false;
  }
  // Applies to forced switches as well: two loads at once would both write the stage data.
  if (stageStartInFlight_) {
    engine::Log().warn("A stage start is still in flight; the mode switch is refused");
    return false;
  }
  stageStartInFlight_ = true;
  UserDataSystem& user = root->UserData();
  user.Save(true);
  if (user.CurMode != nullptr) {
    // Stamps the mode being left, so OfflineRewardSeconds counts the absence from this moment when
    // the player returns to it.
    user.CurMode->SetLastLoginTime(TimeSystem::GetCurTime());
  }
  if (InGameMode* mode = CurInGame.Get()) {
    mode->UnLoad();
  }
  CurInGame = {};
  // Switched after this frame's work, so nothing still running in it sees the new mode's data.
  root->WaitEndFrameCallback([root, type, isForce, callBack = std::move(callBack)]() mutable {
    // The wait is the root's own routine: it runs only while the root is alive.
    UserDataSystem& data = root->UserData();
    data.LastMode = type;
    // The data switches before ChangeGameType runs, so the scene it starts loads from the new
    // mode's record.
    data.ChangeDataMode(type == GameType::Event ? DataState::Event : DataState::Main);
    Varnholt::EventSystem& events = root->EventSystem();
    if (type == GameType::Event) {
      // A saved event index that differs from the open one belongs to another event, so the record
      // starts afresh. With the same index the player goes on where they stopped.
      if (data.userEventData.EventIdx != events.CurOpenedEventIdx.Value()) {
        root->InGameSystem().NewEventStage();
      }
      root->TutorialSystem().TutoClear("6");
    }
    root->ChangeGameType(type, false, std::move(callBack), isForce);
    // The new mode's stage is loading meanwhile; its systems start from its own data.
    if (data.CurMode != nullptr) {
      // Done again for the new mode, because the table was last worked out for the stage of the
      // mode just left.
      RecalculateUpgradeTable(*root, data.CurMode->GetStageData().StageIdx);
    }
    events.InitMission();
    events.UpdateEventStaffTime();
    root->BuffSystem().Create();
    root->HelperSystem().Create();
    root->AdSupplySystem().Create();
    root->GameNotification().Create();
    root->TutorialSystem().ClearRegisiter();
    data.SyncHUDCurrency(-1);
    data.Save(false);
  });
  return true;
}

// Puts the event record on the first stage of the opened theme. It writes to eventData directly
// and so does not depend on which mode is current.
void InGameSystem::NewEventStage() {
  GameRoot* root = GameRoot::Instance();
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* stages = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageSet>();
  if (root == nullptr || stages == nullptr || root->UserData().eventData == nullptr) {
    return;
  }
  Varnholt::EventSystem& events = root->EventSystem();
  const int theme = events.CurOpenedEventTheme;
  const auto& rows = stages->DataList();
  // For events the region column holds the theme, and the first matching row in table order is the
  // starting stage.
  const auto first = std::find_if(rows.begin(), rows.end(),
                                  [theme](const auto& row) { return row.region() == theme; });
  if (first == rows.end()) {
    // Checked before anything goes: the event record must not start without its stage.
    engine::Log().error("Event theme {} has no stage; the event is not entered afresh", theme);
    return;
  }
  UserDataSystem& user = root->UserData();
  StageData& stage = user.eventData->GetStageData();
  const int stageIdx = first->stage();
  // The index is set before the rebuild, so the record already names the stage whose machines and
  // staff are filled in.
  stage.SetStageIdx(stageIdx, *stages);
  RebuildStage(stage, stageIdx);
  // The event's record, money, upgrades, last login and join count; saved at once.
  events.StartOpenedEvent();
  root->MainFoodSystem().Create();
  if (SoundPlayer* sound = SoundPlayer::Instance()) {
    sound->Init();
  }
  // The stage reported as main_stage comes from the main record, although the player is entering
  // the event.
  SendAnalytics(*root, "m_season_enter",
                {{"theme", theme},
                 {"count", user.GetRecordCount(Config::RecordCountKeys::EventJoinCnt)},
                 {"main_stage", user.mainData->GetStageData().StageIdx}});
  user.Save(true);
}

// Jumps straight to a stage as a routine: it unloads the floor, waits for the screens to close,
// rewrites the record and reloads the current mode. Unlike NextGameStage it gives no clear reward,
// sends no analytics and leaves stageStartInFlight_ alone.
engine::Routine InGameSystem::CheatGoToGameStage(int stageIdx) {
  GameRoot* root = GameRoot::Instance();
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* stages = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageSet>();
  const Varnholt::StageSetData* row = stages == nullptr ? nullptr : stages->GetData(stageIdx);
  if (root == nullptr || row == nullptr || root->UserData().CurMode == nullptr) {
    // Checked before anything goes: a half-made stage would be saved with the next request.
    engine::Log().error("stage jump to {}: no such stage", stageIdx);
    co_return;
  }
  if (InGameMode* mode = CurInGame.Get()) {
    mode->UnLoad();
  }
  Varnholt::UISystem& ui = root->UISystem();
  // The awaitable is a named local, so it lives in the routine's frame for the whole wait. It
  // holds a reference to the UI system, which must still exist whenever the condition is tested.
  auto noScreenOpen = engine::WaitUntil([&ui] { return ui.IsClear(); });
  co_await noScreenOpen;

  UserDataSystem& user = root->UserData();
  // Read only after the wait, since the current mode may have changed while screens were closing.
  IUserDataMode* mode = user.CurMode;
  if (mode == nullptr) {
    co_return;
  }
  StageData& stage = mode->GetStageData();
  stage.SetStageIdx(stageIdx, *stages);
  RecalculateUpgradeTable(*root, stageIdx);
  RebuildStage(stage, stageIdx);
  mode->UpdatedData().Clear();
  root->BuffSystem().Create();
  root->AdSupplySystem().Create();
  root->MainFoodSystem().Create();
  root->HelperSystem().Create();
  root->GameNotification().Create();
  mode->Money().Set(engine::BigInteger(0));
  user.SyncHUDCurrency(-1);
  // Saved before the reload, once index, slots, staff and money all agree.
  user.Save(true);
  // The type does not change here, so the call asks for a forced switch to make the same mode load
  // again.
  root->ChangeGameType(root->CurGameType, false, {}, true);
}
