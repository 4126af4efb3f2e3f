// The HUD's link to the live event (the entry button in main play; the mission strip and the
// way back in event play) and the once-a-day package offer.

#include <algorithm>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/scene/camera_component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "engine/world/pan_zoom_camera.h"
#include "masterdata/event_tables.h"
#include "masterdata/general_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/event_data.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/hud/hud_total.h"
#include "ui/hud/hud_total_support.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/collection/page_package.h"
#include "ui/screens/progress/event_screens.h"
#include "ui/screens/shop/package_offer.h"

namespace {

using hud_support::EventPlay;
using hud_support::ObjectOf;
using hud_support::Open;
using hud_support::Table;
using hud_support::UserData;
using Varnholt::Utility;

// A stage-map event: the only kind the entry button leads into.
constexpr int kStageMapEvent = 1;

// Without loaded user data the stage counts as 1, so comparisons with an opening stage still get a
// usable number.
int StageIdx() {
  UserDataSystem* user = UserData();
  return user != nullptr && user->CurMode != nullptr ? user->CurMode->GetStageData().StageIdx : 1;
}

// A label whose handle is empty is skipped, so callers can write to parts of the layout without
// testing them first.
void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) {
    t->SetText(value);
  }
}

// Null when the table is missing. Callers then take 0 as the opening stage, which a stage index of
// 1 or more passes.
const Varnholt::ContentsOpenData* EventOpenRow() {
  const auto* opens = Table<Varnholt::ContentsOpen>();
  return opens != nullptr ? opens->GetData(static_cast<int>(Config::ContentsOpenType::eventopen))
                          : nullptr;
}

Varnholt::EventSystem* Events() {
  GameRoot* root = GameRoot::Instance();
  return root != nullptr ? &root->EventSystem() : nullptr;
}

// With no configuration, or one without its event atlas, the image keeps what it already shows.
void SetEventSprite(const engine::Handle<engine::Image>& image, const std::string& name) {
  if (Config* config = Config::Instance()) {
    hud_support::SetAtlasSprite(image.Get(), config->EventAtlas, config->GetEventImage(name));
  }
}

// Gives the number of chips DrawMissionOrder needs. A missing table counts as no missions, so the
// chips are all switched off.
int MissionCount(int theme) {
  const auto* missions = Table<Varnholt::EventMission>();
  if (missions == nullptr) {
    return 0;
  }
  return static_cast<int>(std::count_if(missions->DataList().begin(), missions->DataList().end(),
                                        [theme](const auto& row) { return row.theme() == theme; }));
}

}  // namespace

// The player's mission order counts from 0 and the table's from 1: order 0 reads row 1 of the
// theme, order 4 reads row 5. UpdateMission takes a null result as the end of the missions.
const Varnholt::EventMissionData* HUDTotal::CurrentMission(int missionOrder) {
  const auto* missions = Table<Varnholt::EventMission>();
  const Varnholt::EventSystem* events = Events();
  if (missions == nullptr || events == nullptr) {
    return nullptr;
  }
  return missions->GetData(events->CurOpenedEventTheme, missionOrder + 1);
}

// Sets the event parts for the current game type and lock state, then hands further changes to the
// Update callbacks. It can run again at will: each path past the first check clears
// eventDisposables before subscribing, so callbacks don't pile up. If a system is missing it
// returns before touching anything, and the earlier subscriptions stay.
void HUDTotal::SetSeasonal() {
  GameRoot* root = GameRoot::Instance();
  UserDataSystem* user = UserData();
  Varnholt::EventSystem* events = Events();
  if (root == nullptr || user == nullptr || events == nullptr || user->CurMode == nullptr) {
    return;
  }
  const bool eventPlay = root->CurGameType == GameType::Event;
  Utility::SetActiveCheck(MainRoot, eventPlay);
  Utility::SetActiveCheck(MissionRoot, eventPlay);

  // Game types other than main and event play leave this false, which hides the button.
  bool nextStageShown = false;
  if (root->CurGameType == GameType::Main) {
    nextStageShown = true;
  } else if (eventPlay) {
    // A theme of one stage has nowhere further to go.
    const auto* stages = Table<Varnholt::StageSet>();
    const int theme = events->CurOpenedEventTheme;
    // Stage rows carry the event's theme in their region column. A missing table gives 0 and a
    // one-stage theme gives 1, and both hide the button; two rows are the first count that shows
    // it.
    const auto count =
        stages == nullptr
            ? 0
            : std::count_if(stages->DataList().begin(), stages->DataList().end(),
                            [theme](const auto& row) { return row.region() == theme; });
    nextStageShown = count > 1;
  }
  Utility::SetActiveCheck(NextStageRoot, nextStageShown);

  // Outside main play the entry button is hidden, and the mission strip's callbacks are subscribed
  // in place of the entry's open-state callback.
  if (root->CurGameType != GameType::Main) {
    Utility::SetActiveCheck(SeasonalRoot, false);
    // The chips have to exist before the mission subscription below, because UpdateMission only
    // colours chips it finds under the root and makes none.
    DrawMissionOrder();
    eventDisposables.Clear();
    events->CurOpenedEventIdx.Subscribe([this](int idx) { UpdateEvent(idx); })
        .AddTo(eventDisposables);
    events->EventTimeProperty.Subscribe([this](int seconds) { UpdateSeasonalTime(seconds); })
        .AddTo(eventDisposables);
    user->userEventData.MissionOrderProperty.Subscribe([this](int order) { UpdateMission(order); })
        .AddTo(eventDisposables);
    user->userEventData.PremiumPassProperty.Subscribe([this](bool pass) { UpdatePass(pass); })
        .AddTo(eventDisposables);
    return;
  }

  // Shared by the unlocked case and the case where the event can be entered but the feature is
  // still locked. It only adds subscriptions, so the caller must have cleared eventDisposables
  // first.
  auto subscribeEntry = [this, events] {
    events->CurOpenedEventIdx.Subscribe([this](int idx) { UpdateEvent(idx); })
        .AddTo(eventDisposables);
    events->EventTimeProperty.Subscribe([this](int seconds) { UpdateSeasonalTime(seconds); })
        .AddTo(eventDisposables);
    events->EventOpenProperty.Subscribe([this](bool opened) { UpdateEventOpened(opened); })
        .AddTo(eventDisposables);
  };
  // The unlocked path leaves SeasonalRoot alone here; UpdateEvent decides whether the entry shows,
  // from the event index.
  if (ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::eventopen)) {
    eventDisposables.Clear();
    subscribeEntry();
    Utility::SetActiveCheck(ObjectOf(SeasonalLockImg), false);
    return;
  }
  eventDisposables.Clear();
  const Varnholt::ContentsOpenData* row = EventOpenRow();
  const int openStage = row != nullptr ? row->open_stage() : 0;
  // Still locked from here on. An enterable event shows its entry under a lock once the opening
  // stage is reached; otherwise nothing is subscribed to the event, and the entry stays hidden
  // until this method runs again.
  if (events->isEnableEnter()) {
    Utility::SetActiveCheck(SeasonalRoot, StageIdx() >= openStage);
    subscribeEntry();
  } else {
    Utility::SetActiveCheck(SeasonalRoot, false);
  }
  Utility::SetActiveCheck(ObjectOf(SeasonalLockImg), true);
  // The purchase is watched on the opening stage alone. With an opening stage of 3, stages 2 and 4
  // set up no watcher.
  if (row != nullptr && StageIdx() == openStage) {
    // Buying the unlocking stage upgrade takes the lock off without a new show step.
    const int unlockOrder = row->open_upgrade_order();
    user->CurMode->UpdatedData()
        .ObserveAdd([this, unlockOrder](const engine::ListAddEvent<int>& added) {
          if (added.value == unlockOrder) {
            // This call clears eventDisposables, which holds the very subscription being run, so
            // it must stay the last thing the callback does.
            SetSeasonal();
          }
        })
        .AddTo(eventDisposables);
  }
}

// A positive index shows the entry if the stage allows it. Zero hides the entry but keeps the
// subscriptions, so a later index can bring it back; a negative index hides it and drops them.
void HUDTotal::UpdateEvent(int eventIdx) {
  const Varnholt::EventSystem* events = Events();
  if (events == nullptr) {
    return;
  }
  if (eventIdx <= 0 || EventPlay()) {
    Utility::SetActiveCheck(SeasonalRoot, false);
  } else {
    const Varnholt::ContentsOpenData* row = EventOpenRow();
    Utility::SetActiveCheck(SeasonalRoot, StageIdx() >= (row != nullptr ? row->open_stage() : 0));
  }
  // The clear empties the whole shared set: the timer, this callback's own subscription and, in
  // event play, the mission and pass callbacks too.
  if (eventIdx < 0) {
    // The event ended: the HUD stops following it until the next stage load.
    eventDisposables.Clear();
    SetEventSprite(SeasonalIcon, "Event_Icon_Prepare");
    SetText(SeasonalTime, UiTables::Text("str_event"));
    return;
  }
  const auto* maps = Table<Varnholt::EventMap>();
  // The index decides visibility, but the icon is looked up by the event's theme.
  const auto* map = maps != nullptr ? maps->GetData(events->CurOpenedEventTheme) : nullptr;
  SetEventSprite(SeasonalIcon, map != nullptr ? map->icon() : std::string());
}

// Only main play subscribes to this. It switches the time label and both frame images together, so
// the button looks either fully open or fully disabled.
void HUDTotal::UpdateEventOpened(bool isOpened) {
  const Varnholt::EventSystem* events = Events();
  if (events == nullptr) {
    return;
  }
  bool opened = isOpened;
  // With no event running, the flag passed in is ignored. While a new event is awaited the button
  // is drawn as open, even for false; otherwise its look is left as it was.
  if (events->CurOpenedEventIdx.Value() <= 0) {
    if (!events->isWaitNewEvent()) {
      return;
    }
    opened = true;
    Utility::SetActiveCheck(SeasonalNotOpenObj, false);
  } else {
    Utility::SetActiveCheck(SeasonalNotOpenObj, !isOpened);
  }
  Utility::SetActiveCheck(ObjectOf(SeasonalTime), opened);
  SetEventSprite(SeasonalBGImg1,
                 opened ? "Event_Frame_EventEnterBtn" : "Event_Frame_EventEnterBtn_Disable");
  SetEventSprite(SeasonalBGImg2, opened ? "Event_Frame_EventEnterBtn_tail"
                                        : "Event_Frame_EventEnterBtn_Disable_tail");
}

void HUDTotal::UpdateSeasonalTime(int remainTime) {
  const Varnholt::EventSystem* events = Events();
  // Without a running event the time is not written, so a late tick can't replace the caption
  // UpdateEvent puts there when an event ends.
  if (events == nullptr || events->CurOpenedEventIdx.Value() <= 0) {
    return;
  }
  const std::string text = Utility::GetTimeStringFormattingTwoDigit(remainTime);
  // The strip's label serves event play and the entry's serves main play; both are written, so the
  // game type needn't be checked.
  SetText(MissionSeasonalTime, text);
  SetText(SeasonalTime, text);
}

// Chips are reused, not destroyed. With 5 made earlier and a theme of 3 missions, the loop makes
// none, chips 0 to 2 are switched on, and 3 and 4 off.
void HUDTotal::DrawMissionOrder() {
  engine::SceneObject* root = MissionOrderRoot.Get();
  const Varnholt::EventSystem* events = Events();
  if (root == nullptr || events == nullptr) {
    return;
  }
  const std::size_t count = static_cast<std::size_t>(MissionCount(events->CurOpenedEventTheme));
  // The template hangs beside the chip row, not in it, so it is not part of the child count. If it
  // is gone, plain chips are still made and the loop still ends.
  const engine::SceneObject* chip = MissionOrderObj.Get();
  while (root->ChildCount() < count) {
    // A copy of the chip template: its rectangle and its image's look.
    engine::SceneObject& made = root->CreateChild("MissionOrderChip");
    engine::RectTransform& rect = engine::EnsureRectTransform(made);
    if (const auto* from =
            chip != nullptr ? chip->GetComponent<engine::RectTransform>() : nullptr) {
      rect.SetAnchors(from->AnchorMin(), from->AnchorMax());
      rect.SetPivot(from->Pivot());
      rect.SetSizeDelta(from->SizeDelta());
      rect.SetAnchoredPosition(from->AnchoredPosition());
    }
    auto& image = made.AddComponent<engine::Image>();
    if (const auto* look = chip != nullptr ? chip->GetComponent<engine::Image>() : nullptr) {
      image.SetSprite(look->Atlas(), look->Sprite());
      image.SetColor(look->Color());
    }
    image.SetRaycastTarget(false);
  }
  for (std::size_t i = 0; i < root->ChildCount(); ++i) {
    root->Child(i).SetActive(i < count);
  }
}

// Runs when the mission order changes, and from RefreshText to write the texts again. The reward
// root and the finished mark are always switched as a pair, so one replaces the other.
void HUDTotal::UpdateMission(int missionOrder) {
  const Varnholt::EventMissionData* mission = CurrentMission(missionOrder);
  if (mission != nullptr) {
    SetText(MissionName, ProjectUtility::GetEventMissionText(StageIdx(), mission->mission_type(),
                                                             mission->mission_target(),
                                                             mission->mission_count()));
    Utility::SetActiveCheck(MissionRewardRoot, true);
    Utility::SetActiveCheck(MissionPassRoot, false);
    if (ItemArticle* reward = MissionReward.Get()) {
      reward->Set(mission->normal_element_type(), mission->normal_element_idx(),
                  mission->normal_element_grade(),
                  engine::BigInteger(mission->normal_element_count()), "");
    }
    // Filled whether or not the player holds the pass; UpdatePass alone decides if the premium
    // reward shows, so it is ready when the pass arrives.
    if (ItemArticle* premium = PremiumReward.Get()) {
      premium->Set(mission->premium_element_type(), mission->premium_element_idx(),
                   mission->premium_element_grade(),
                   engine::BigInteger(mission->premium_element_count()), "");
    }
    // A target of 0 or less names no slot group to point at. OnClickMissionNavi makes the same
    // test.
    if (engine::Button* navi = MissionNaviBtn.Get()) {
      navi->SetInteractable(mission->mission_target() > 0);
    }
  } else {
    SetText(MissionName, UiTables::Text("str_desc_event_mission_end"));
    if (engine::Button* navi = MissionNaviBtn.Get()) {
      navi->SetInteractable(false);
    }
    Utility::SetActiveCheck(MissionRewardRoot, false);
    Utility::SetActiveCheck(MissionPassRoot, true);
  }
  engine::SceneObject* chips = MissionOrderRoot.Get();
  Config* config = Config::Instance();
  if (chips == nullptr || config == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < chips->ChildCount(); ++i) {
    auto* image = chips->Child(i).GetComponent<engine::Image>();
    if (image == nullptr) {
      continue;
    }
    const int position = static_cast<int>(i);
    // At order 2 of 4 missions, chips 0 and 1 are On, chip 2 is Now and chip 3 is Empty. At order
    // 4, past the last mission, all four are On.
    const char* key = position == missionOrder  ? "Event_Mission_Now"
                      : position < missionOrder ? "Event_Mission_On"
                                                : "Event_Mission_Empty";
    image->SetColor(config->GetImageColor(key));
  }
}

// The two pass badges sit on the same spot of the mission button, so exactly one of them may be
// active.
void HUDTotal::UpdatePass(bool isPass) {
  Utility::SetActiveCheck(PremiumRewardRoot, isPass);
  Utility::SetActiveCheck(MissionPremiumPassObj, isPass);
  Utility::SetActiveCheck(MissionNormalPassObj, !isPass);
}

// Texts are looked up at the moment they are set, so the mission is drawn again at its present
// order. Main play has no mission strip to refresh.
void HUDTotal::RefreshText() {
  UserDataSystem* user = UserData();
  if (user != nullptr && EventPlay()) {
    UpdateMission(user->userEventData.MissionOrderProperty.Value());
  }
}

// --- handlers ---

void HUDTotal::OnClickSeasonal() {
  const Varnholt::EventSystem* events = Events();
  if (events == nullptr) {
    return;
  }
  const int eventIdx = events->CurOpenedEventIdx.Value();
  // A negative index means no event is running; the tap then leads to the map only while a new
  // event is awaited.
  if (eventIdx < 0) {
    if (events->isWaitNewEvent()) {
      Open<PageEventMap>(GetUISystem());
    }
    return;
  }
  const auto* infos = Table<Varnholt::EventInfo>();
  const auto* info = infos != nullptr ? infos->GetData(eventIdx) : nullptr;
  if (info == nullptr || info->type() != kStageMapEvent) {
    return;
  }
  if (events->isEnableEnter()) {
    // The entry can be on screen with its lock showing, so the unlock is tested again here: a
    // locked tap gets a toast, an unlocked one the map.
    if (!ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::eventopen)) {
      Open<PopupToastEventUnfulfilled>(GetUISystem(), [](PopupToastEventUnfulfilled* toast) {
        if (toast != nullptr) {
          toast->Show("str_title_event_open", "str_desc_event_open");
        }
      });
    } else {
      Open<PageEventMap>(GetUISystem());
    }
    return;
  }
  // The event is running but can't be entered now, so the tap opens the remaining-time popup
  // instead of the map.
  if (eventIdx > 0) {
    Open<PopupEventRemaining>(GetUISystem());
  }
}

void HUDTotal::OnClickMission() {
  Open<PageSeasonPass>(GetUISystem(), [](PageSeasonPass* page) {
    if (page != nullptr) {
      page->SetList(false);
    }
  });
}

void HUDTotal::OnClickMissionNavi() {
  UserDataSystem* user = UserData();
  GameRoot* root = GameRoot::Instance();
  if (user == nullptr || root == nullptr) {
    return;
  }
  const Varnholt::EventMissionData* mission =
      CurrentMission(user->userEventData.MissionOrderProperty.Value());
  if (mission == nullptr || mission->mission_target() <= 0) {
    return;
  }
  auto* restaurant = root->InGameSystem().GetInGame<InGameRestaurant>();
  InGameRestaurantStage* stage = restaurant != nullptr ? restaurant->GetStage() : nullptr;
  // Targets count from 1 and slot groups from 0, so target 3 is group 2. The check above keeps a
  // target of 0 from becoming group -1.
  InGameRestaurantSlotGroup* line =
      stage != nullptr ? stage->GetSlotGroup(mission->mission_target() - 1) : nullptr;
  if (line == nullptr) {
    return;
  }
  // The arrow comes first and doesn't depend on the camera: if there is no camera control, the
  // line is still marked and only the view stays put.
  line->ShowArrowNavi();
  engine::CameraComponent* camera = restaurant->MainCamera.Get();
  engine::PanZoomCamera* control = camera != nullptr ? camera->PanZoom() : nullptr;
  if (control != nullptr) {
    const engine::Vec3 at = line->ArrowTrans();
    control->FocusImmediately({at.x, at.y}, control->ZoomOutSize());
  }
}

void HUDTotal::OnClickMain() {
  GameRoot* root = GameRoot::Instance();
  UserDataSystem* user = UserData();
  if (root == nullptr || user == nullptr) {
    return;
  }
  // Sent before the mode change, while the theme and mission order read here still belong to the
  // event being left.
  if (VhAnalyticsProp* analytics = root->PluginSystem().AnalyticsProp.get()) {
    analytics->AllEvent(
        IngameEventType::None, "m_season_exit",
        VhParameterList{
            VhParameter("theme", root->EventSystem().CurOpenedEventTheme),
            VhParameter("count", user->GetRecordCount(Config::RecordCountKeys::EventJoinCnt)),
            VhParameter("level", user->userEventData.MissionOrderProperty.Value())});
  }
  // Unloads the event stage, and this HUD with it.
  root->InGameSystem().ChangeInGameMode(GameType::Main, false, {});
}

// --- package offer ---

bool HUDTotal::PackageOfferDue(engine::DateTime now, engine::DateTime lastShown, int lastIdx,
                               int offerIdx) {
  // Calendar days are compared, not elapsed hours: shown at 23:50 and asked at 00:10, the offer is
  // due again. A clock set back to an earlier day also counts as a different day.
  if (now.StartOfDay() != lastShown.StartOfDay()) {
    return true;
  }
  // Within the same day only a different package is due: after package 4, package 4 gives false
  // and package 7 gives true.
  return offerIdx != lastIdx;
}

// OfferToMake picks the package for the current time; when it returns null, nothing opens.
void HUDTotal::CheckPackageOpen() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  if (const Varnholt::ShopPackageData* offer =
          package_offer::OfferToMake(*root, TimeSystem::GetCurTime())) {
    package_offer::Open(*root, offer->idx(), {});
  }
}
