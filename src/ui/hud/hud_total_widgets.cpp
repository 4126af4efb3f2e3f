// The HUD's boost panel, ad-supply bubble, featured-dish and helper widgets: each mirrors one
// economy system and sends the player's taps to it or to the screen that serves it.

#include <fmt/format.h>

#include <string>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/scene/animator_component.h"
#include "engine/time/date_time.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/general_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_max_prop.h"
#include "playerdata/records/boost_token_data.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/records/main_food_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "systems/ability_system.h"
#include "systems/ad_supply_system.h"
#include "systems/boost_system.h"
#include "systems/helper_system.h"
#include "systems/main_food_system.h"
#include "systems/shop_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/hud/hud_total.h"
#include "ui/hud/hud_total_support.h"
#include "ui/screens/hitmenu/popup_hit_menu.h"
#include "ui/screens/hitmenu/popup_hit_menu_stop.h"
#include "ui/screens/progress/progress_popups.h"

namespace {

using hud_support::ObjectOf;
using hud_support::Open;
using hud_support::Table;
using hud_support::TutorialCleared;
using hud_support::UserData;
using Varnholt::Utility;

// The featured-dish tutorial starts when the choose button first shows during play; the helper
// tutorial when the helper unlocks on its stage.
constexpr const char* kHitMenuTutorial = "1";
// The animator state a boost token widget plays when its token starts or ends.
constexpr const char* kTokenTwinkleState = "Twinkle";
constexpr const char* kHelperTutorial = "9";

// The bubble rests 20 in from its anchor and hides 240 in, out of view; an animated show comes
// 230 in, overshooting by 10, and settles 220 in.
constexpr float kAdSupplyShownX = 20.0f;
constexpr float kAdSupplyHiddenX = 240.0f;
// This has to equal the hidden x minus the shown x, 240 - 20 = 220. The direct path places the
// bubble at those two positions while the animated path moves it by this distance, so changing one
// alone would leave the two paths resting at different spots.
constexpr float kAdSupplyTravel = 220.0f;
constexpr float kAdSupplyOvershoot = 10.0f;
constexpr float kAdSupplyInSeconds = 0.3f;
constexpr float kAdSupplySettleSeconds = 0.2f;
constexpr float kAdSupplyOutSeconds = 0.3f;

// Reads the purchase flag afresh on each call and answers false when there is no root, so callers
// then take their ordinary, ad-supported branch.
bool NoAds() {
  const GameRoot* root = GameRoot::Instance();
  return root != nullptr && root->ShopSystem().NoAds;
}

// Falls back to stage 1 when there is no user data or current mode, so the table lookups that use
// it still get a usable key.
int StageIdx() {
  UserDataSystem* user = UserData();
  return user != nullptr && user->CurMode != nullptr ? user->CurMode->GetStageData().StageIdx : 1;
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) {
    t->SetText(value);
  }
}

// The g format drops trailing zeros and keeps at most six significant digits: 2.0 gives "x2" and
// 1.5 gives "x1.5".
std::string Multiplier(float value) {
  return fmt::format("x{:g}", value);
}

// Returns null when the table is not available, so callers must check the row before reading it.
const Varnholt::ContentsOpenData* ContentsRow(Config::ContentsOpenType type) {
  const auto* opens = Table<Varnholt::ContentsOpen>();
  return opens != nullptr ? opens->GetData(static_cast<int>(type)) : nullptr;
}

}  // namespace

// --- boost panel ---

void HUDTotal::SetBoost() {
  // Wires the boost panel to the boost system and the token records. Subscriptions that last as
  // long as the HUD go to lifetime_. Those that end earlier go to their own groups:
  // boostDisposables for the running countdown, revenueDisposables for the wait on double revenue,
  // and one group in tokenDisposables for each token widget.
  GameRoot* root = GameRoot::Instance();
  UserDataSystem* user = UserData();
  if (root == nullptr || user == nullptr) {
    return;
  }
  BoostSystem& boost = root->BoostSystem();
  boostDisposables.Clear();
  boost.IsBoost.Subscribe([this](bool on) { OnBoostState(on); }).AddTo(lifetime_);

  revenueDisposables.Clear();
  // Watched only while the multiplier is still 1 or less. The callback drops its own subscription
  // at the first value above 1, as nothing further is needed from it; ApplyMultiplierRule reads
  // the current value itself from then on.
  if (boost.multiRevenue.Value() <= 1) {
    // Double revenue bought while the HUD is up keeps the multiplier on from then on.
    boost.multiRevenue
        .Subscribe([this](int value) {
          if (value > 1) {
            SetBoostValueShown(true);
            revenueDisposables.Clear();
          }
        })
        .AddTo(revenueDisposables);
  }
  boost.BoostIncreamentValue
      .Subscribe([this](float value) { SetText(BoostValueText, Multiplier(value)); })
      .AddTo(lifetime_);
  boost.BoostIncreamentValueUI
      .Subscribe([this](float value) { SetText(BoostMultipleValue, Multiplier(value)); })
      .AddTo(lifetime_);
  boost.BoostIncreamentTime
      .Subscribe([this](int seconds) {
        // The ad-free flag is read when a time value arrives and is not watched itself, so the
        // swap between the infinity icon and the time text happens with the next value.
        const bool noAds = NoAds();
        Utility::SetActiveCheck(InfiniteIcon, noAds);
        Utility::SetActiveCheck(ObjectOf(BoostIncreamentTime), !noAds);
        SetText(BoostIncreamentTime, "+" + Utility::GetTimeStringFormattingShort(seconds));
      })
      .AddTo(lifetime_);

  // Every widget is hidden first, so widgets beyond the number of token records stay out of view;
  // OnTokenState shows the ones whose token is on.
  for (const TokenObject& token : TokenObjs) {
    Utility::SetActiveCheck(token.Object, false);
  }
  for (auto& group : tokenDisposables) {
    group->Clear();
  }
  tokenDisposables.clear();
  const auto* boosts = Table<Varnholt::ShopBoost>();
  std::size_t position = 0;
  for (const auto& record : user->BoostTokenData) {
    if (position >= TokenObjs.size()) {
      // More tokens than widgets: the rest stay unshown rather than reach past the widgets, but
      // still count for the multiplier in force.
      if (position == TokenObjs.size()) {
        engine::Log().warn("HUDTotal: {} boost tokens, {} token widgets",
                           user->BoostTokenData.Count(), TokenObjs.size());
      }
      if (record) {
        record->TokenBoostOn.SubscribeSkipFirst([this](bool) { ApplyMultiplierRule(); })
            .AddTo(lifetime_);
      }
      ++position;
      continue;
    }
    // The group is added before the record is tested and before TokenBoostOn is subscribed. A null
    // record thus still takes up its place, keeping widget, group and record at the same index,
    // and OnTokenState, which returns early for a position with no group, finds one even when the
    // subscription reports at once.
    tokenDisposables.push_back(std::make_unique<engine::SubscriptionGroup>());
    if (record) {
      const auto* row = boosts != nullptr ? boosts->GetData(record->TokenIdx) : nullptr;
      // Without a config or a shop row the widget keeps the icon it already has; the token's on
      // and off state is still followed.
      if (Config* config = Config::Instance(); config != nullptr && row != nullptr) {
        hud_support::SetAtlasSprite(TokenObjs[position].TokenIcon.Get(), config->DynamicShopAtlas,
                                    config->GetDynamicShop(row->icon()));
      }
      record->TokenBoostOn.Subscribe([this, position](bool on) { OnTokenState(position, on); })
          .AddTo(lifetime_);
    }
    ++position;
  }
}

void HUDTotal::OnBoostState(bool on) {
  GameRoot* root = GameRoot::Instance();
  // Drops the previous countdown first, so repeated "on" reports never leave two subscriptions
  // writing the remaining time, and an "off" report stops the updates.
  boostDisposables.Clear();
  Utility::SetActiveCheck(BoostRemainTimeBg, on);
  if (on && root != nullptr) {
    SetBoostValueShown(true);
    root->BoostSystem()
        .RemainBoostTime.Subscribe([this](int seconds) { UpdateBoostTime(seconds); })
        .AddTo(boostDisposables);
    return;
  }
  // The ad boost ending does not by itself hide the multiplier: a running token or a revenue
  // multiplier above 1 keeps it in view.
  ApplyMultiplierRule();
}

void HUDTotal::UpdateBoostTime(int seconds) {
  // With ads removed the countdown is replaced by a fixed localised text, whatever number of
  // seconds arrives.
  SetText(BoostRemainTime,
          NoAds() ? UiTables::Text("str_max") : Utility::GetTimeStringFormattingLong(seconds));
}

void HUDTotal::OnTokenState(std::size_t position, bool on) {
  UserDataSystem* user = UserData();
  // The position was captured when the panel was set up, while the lists it indexes can differ in
  // length by the time a report comes. All three are checked before any of them is indexed.
  if (user == nullptr || position >= tokenDisposables.size() || position >= TokenObjs.size() ||
      position >= user->BoostTokenData.Count()) {
    return;
  }
  // Ends the countdown from the token's previous run, so switching on again starts with a single
  // subscription and switching off leaves none.
  tokenDisposables[position]->Clear();
  const TokenObject& token = TokenObjs[position];
  Utility::SetActiveCheck(token.Object, on);
  // The widget's own little flourish, on and off alike; a widget without it just shows.
  if (engine::SceneObject* object = token.Object.Get()) {
    if (auto* animator = object->GetComponent<engine::AnimatorComponent>();
        animator != nullptr && animator->HasState(kTokenTwinkleState)) {
      animator->Play(kTokenTwinkleState);
    }
  }
  if (!on) {
    ApplyMultiplierRule();
    return;
  }
  // One running token is enough to show the multiplier, so the full rule is needed only when a
  // token goes off.
  SetBoostValueShown(true);
  const auto& record = *(user->BoostTokenData.begin() + static_cast<std::ptrdiff_t>(position));
  if (record) {
    // The callback holds its own copy of the text handle instead of a reference into TokenObjs,
    // and SetText skips a handle that no longer resolves.
    engine::Handle<engine::Text> text = token.RemainTime;
    record->RemainTimeProperty
        .Subscribe(
            [text](int seconds) { SetText(text, Utility::GetTimeStringFormattingShort(seconds)); })
        .AddTo(*tokenDisposables[position]);
  }
}

void HUDTotal::ApplyMultiplierRule() {
  GameRoot* root = GameRoot::Instance();
  UserDataSystem* user = UserData();
  if (root == nullptr || user == nullptr) {
    return;
  }
  // Works out the multiplier's visibility from all its sources at once, so the order in which they
  // end does not matter. With the ad boost off, one token on and revenue at 1 it is shown; once
  // that token ends it is hidden; with revenue at 2 it stays shown even when everything else is
  // off.
  const BoostSystem& boost = root->BoostSystem();
  bool anyOn = boost.IsBoost.Value();
  for (const auto& record : user->BoostTokenData) {
    anyOn = anyOn || (record && record->TokenBoostOn.Value());
  }
  SetBoostValueShown(anyOn || boost.multiRevenue.Value() > 1);
}

void HUDTotal::SetBoostValueShown(bool shown) {
  Utility::SetActiveCheck(ObjectOf(BoostValueText), shown);
}

void HUDTotal::OnClickBoost() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || root->ShopSystem().NoAds) {
    return;  // the ad boost then runs without end
  }
  // When this tutorial check passes, the boost time is added straight away and no ad is requested.
  if (root->TutorialSystem().IsActive("")) {
    root->BoostSystem().AddEndTime();
    return;
  }
  VhMaxProp* ads = root->PluginSystem().ADProp.get();
  if (ads == nullptr) {
    engine::Log().warn("HUDTotal: no ad service for the boost");
    return;
  }
  // The answer may come after this HUD has gone; the boost belongs to the root.
  ads->ShowRewardAD(VhMaxProp::AdRewardType::Booster, [](bool success) {
    GameRoot* current = GameRoot::Instance();
    // An ad that reports failure adds no time, and the root is looked up again here because it may
    // be gone by the time the answer arrives.
    if (success && current != nullptr) {
      current->BoostSystem().AddEndTime();
    }
  });
}

// --- ad-supply bubble ---

void HUDTotal::SetAdSupply() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  // The status held at set-up is skipped and only later changes are acted on. The direct call
  // below parks the bubble inactive at x 240, which is the position the first animated show counts
  // from.
  root->AdSupplySystem()
      .AdSupplyProperty
      .SubscribeSkipFirst(
          [this](AdSupplySystem::Status status) { OnAdSupplyStatus(static_cast<int>(status)); })
      .AddTo(lifetime_);
  SetAdSupplyTween(false, true);
}

void HUDTotal::OnAdSupplyStatus(int status) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  // Show is the one status that brings the bubble in; every other status slides it out.
  if (status != static_cast<int>(AdSupplySystem::Status::Show)) {
    SetAdSupplyTween(false, false);
    return;
  }
  const AdSupplySystem& supply = root->AdSupplySystem();
  // The contents are filled in before the slide starts, so the bubble arrives with its new reward.
  // Without a reward it still slides in, with whatever it displayed last.
  if (supply.AdSupplyReward) {
    const Config::RewardItemData& reward = *supply.AdSupplyReward;
    if (Config* config = Config::Instance()) {
      if (config->DynamicAtlas != nullptr) {
        SetImageSprite(AdSupplyRewardIcon.Get(),
                       config->GetCurrencyImg(static_cast<Config::CurrencyID>(reward.rewardIdx),
                                              root->CurGameType == GameType::Event));
      } else if (engine::Image* icon = AdSupplyRewardIcon.Get()) {
        // Without the atlas: the currency's own drawing.
        const auto* currencies = Table<Varnholt::Currency>();
        const auto* row = currencies != nullptr ? currencies->GetData(reward.rewardIdx) : nullptr;
        icon->SetSprite("Common", row != nullptr ? row->img() : std::string());
      }
    }
    SetText(AdSupplyRewardValue, "+" + Utility::CalculateMoneyToString(reward.rewardValue));
    if (reward.rewardIdx == static_cast<int>(Config::CurrencyID::Money)) {
      // Only a money reward is raised by this ability. The value is a percentage, so 150 is
      // displayed as "x1.5"; at zero or below the badge is hidden.
      const float bonus =
          root->AbilitySystem().GetAbilityBuffValue(AbilitySystem::AbilityType::AdSupplyMoneyValue);
      Utility::SetActiveCheck(AdSupplyBuffObj, bonus > 0.0f);
      SetText(AdSupplyBuffText, Multiplier(bonus / 100.0f));
    } else {
      Utility::SetActiveCheck(AdSupplyBuffObj, false);
    }
  }
  SetAdSupplyTween(true, false);
}

void HUDTotal::MoveAdSupply(float toX, float seconds, engine::Ease ease,
                            std::function<void()> done) {
  auto* rect = AdSupplyObj ? AdSupplyObj->GetComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr) {
    return;
  }
  // The tween runs on after this method returns, so its callbacks hold a handle and not the raw
  // pointer. The owner check lets the tween system see that the transform has gone, and the setter
  // changes x alone, keeping the current y.
  engine::Handle<engine::RectTransform> target(rect);
  auto getX = [target] { return target ? target->AnchoredPosition().x : 0.0f; };
  auto setX = [target](float x) {
    if (engine::RectTransform* r = target.Get()) {
      r->SetAnchoredPosition({x, r->AnchoredPosition().y});
    }
  };
  engine::Tween& move = GetRuntime().GetTweens().To(getX, setX, toX, seconds);
  move.SetEase(ease).SetOwner([target] { return static_cast<bool>(target); });
  if (done) {
    move.OnComplete(std::move(done));
  }
  // Each leg replaces the stored handle, including the settling leg started from the first one's
  // completion, so killing adSupplyTween_ stops whichever leg is running.
  adSupplyTween_ = move.Handle();
}

void HUDTotal::SetAdSupplyTween(bool show, bool direct) {
  auto* rect = AdSupplyObj ? AdSupplyObj->GetComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr) {
    return;
  }
  // Stops the leg in progress before the position is read or set; otherwise the old tween would go
  // on writing x against the new move.
  adSupplyTween_.Kill();
  if (direct) {
    rect->SetAnchoredPosition(
        {show ? kAdSupplyShownX : kAdSupplyHiddenX, rect->AnchoredPosition().y});
    Utility::SetActiveCheck(AdSupplyObj, show);
    return;
  }
  const float x = rect->AnchoredPosition().x;
  // A show runs in two legs that are measured from the current x. From 240 the first goes to 240 -
  // 220 - 10 = 10, and its completion starts the second, back to 240 - 220 = 20. The settle target
  // is worked out beforehand because x has changed by then.
  if (show) {
    Utility::SetActiveCheck(AdSupplyObj, true);
    engine::Handle<HUDTotal> self(this);
    const float settle = x - kAdSupplyTravel;
    MoveAdSupply(x - kAdSupplyTravel - kAdSupplyOvershoot, kAdSupplyInSeconds,
                 engine::Ease::OutQuart, [self, settle] {
                   if (HUDTotal* hud = self.Get()) {
                     hud->MoveAdSupply(settle, kAdSupplySettleSeconds, engine::Ease::InQuart, {});
                   }
                 });
    return;
  }
  // The bubble is switched off only when the slide out completes, so it remains visible on the way
  // from 20 to 240.
  engine::Handle<engine::SceneObject> bubble = AdSupplyObj;
  MoveAdSupply(x + kAdSupplyTravel, kAdSupplyOutSeconds, engine::Ease::InQuart,
               [bubble] { Utility::SetActiveCheck(bubble, false); });
}

void HUDTotal::OnClickAdSupply() {
  if (GameRoot* root = GameRoot::Instance()) {
    root->AdSupplySystem().ShowAd();
  }
}

// --- featured dish ---

void HUDTotal::SetHitMenu() {
  UserDataSystem* user = UserData();
  if (user == nullptr || user->CurMode == nullptr) {
    return;
  }
  // The later selections and the one already in force are drawn separately: the subscription skips
  // the first value and the direct call passes isInit as true. That keeps merely building the HUD
  // from starting the featured-dish tutorial.
  hitmenuDisposables.Clear();
  MainFoodData& food = user->CurMode->GetMainFoodData();
  food.SelectFoodProperty
      .SubscribeSkipFirst([this](int selected) {
        // DrawHitMenu may add a reset countdown to this group, so the one for the previous dish
        // has to go first.
        hitmenuDisposables.Clear();
        DrawHitMenu(selected, false);
      })
      .AddTo(lifetime_);
  const int selected = food.SelectFoodProperty.Value();
  DrawHitMenu(selected, true);
  if (selected > 0) {
    ShowHitMenu(true);
  }
}

void HUDTotal::DrawHitMenu(int menuSlotIdx, bool isInit) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  // The sign of the slot picks the view: negative shows the choose button, positive shows the
  // selected dish, and 0 shows neither. For 0 and below, the whole widget is visible only while a
  // dish may be selected.
  Utility::SetActiveCheck(ObjectOf(HitMenuBtn), menuSlotIdx < 0);
  Utility::SetActiveCheck(HitMenuOnObj, menuSlotIdx > 0);
  if (menuSlotIdx <= 0) {
    if (root->MainFoodSystem().EnableSelectMainFood()) {
      SetHitMenuTween(true, isInit);
    } else {
      ShowHitMenu(false);
    }
    return;
  }
  const auto* machines = Table<Varnholt::StageMachine>();
  const auto* menus = Table<Varnholt::Menu>();
  // The slot is not a dish index itself: the stage and slot together find the machine, whose menu
  // index finds the dish. Any missing step leaves menu null, and the icon is then given no sprite.
  const auto* machine = machines != nullptr ? machines->GetData(StageIdx(), menuSlotIdx) : nullptr;
  const auto* menu =
      machine != nullptr && menus != nullptr ? menus->GetData(machine->menu_idx()) : nullptr;
  if (Config* config = Config::Instance()) {
    if (Config::initStageImg || menu == nullptr) {
      SetImageSprite(HitMenuIcon.Get(),
                     menu != nullptr ? config->GetStageImg(menu->icon()) : std::nullopt);
    } else if (engine::Image* icon = HitMenuIcon.Get()) {
      // Before any stage atlas has loaded: the dish's drawing by its name.
      icon->SetSprite("Stage", menu->icon());
    }
  }
  // Clears the time left over from an earlier dish before the new countdown writes its first
  // value.
  SetText(HitMenuRemainTime, "");
  root->MainFoodSystem()
      .ResetTimeProperty.Subscribe([this](int seconds) { UpdateHitMenuTime(seconds); })
      .AddTo(hitmenuDisposables);
}

void HUDTotal::UpdateHitMenuTime(int seconds) {
  SetText(HitMenuRemainTime, Utility::GetTimeStringFormattingLong(seconds));
}

void HUDTotal::SetHitMenuTween(bool show, bool direct) {
  // Visibility switches at once here, without a tween; direct only decides whether the tutorial
  // may start.
  ShowHitMenu(show);
  GameRoot* root = GameRoot::Instance();
  if (show && !direct && root != nullptr && !TutorialCleared(kHitMenuTutorial)) {
    root->TutorialSystem().StartTutorial(kHitMenuTutorial, true);
  }
}

void HUDTotal::OnClickHitMenu() {
  GameRoot* root = GameRoot::Instance();
  // This handler and the cancel handler test the same condition in opposite senses, so one opens
  // the chooser while a dish can be selected and the other opens the stop popup while it cannot.
  if (root != nullptr && root->MainFoodSystem().EnableSelectMainFood()) {
    Open<PopupHitMenu>(GetUISystem());
  }
}

void HUDTotal::OnClickCancelHitMenu() {
  GameRoot* root = GameRoot::Instance();
  if (root != nullptr && !root->MainFoodSystem().EnableSelectMainFood()) {
    Open<PopupHitMenuStop>(GetUISystem());
  }
}

// --- helper ---

void HUDTotal::SetHelper() {
  UserDataSystem* user = UserData();
  if (user == nullptr || user->CurMode == nullptr) {
    return;
  }
  // Helper content is either open, and the invited helper is followed for the HUD's lifetime, or
  // closed, and the widget is hidden while an unlock is awaited. helperDisposables holds the
  // countdown in the first case and the unlock watch in the second.
  if (ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::helper)) {
    ShowHelper(true);
    helperDisposables.Clear();
    user->HelperData.InviteHelperProperty
        .Subscribe([this](int helper) {
          helperDisposables.Clear();
          DrawHelper(helper);
        })
        .AddTo(lifetime_);
    return;
  }
  ShowHelper(false);
  helperDisposables.Clear();
  const Varnholt::ContentsOpenData* row = ContentsRow(Config::ContentsOpenType::helper);
  // The unlock is watched only on the stage where it can happen and only when a positive upgrade
  // order is set; otherwise the widget just stays hidden.
  if (row == nullptr || row->open_upgrade_order() <= 0 || StageIdx() != row->open_stage()) {
    return;
  }
  const int unlockOrder = row->open_upgrade_order();
  user->CurMode->UpdatedData()
      .ObserveAdd([this, unlockOrder](const engine::ListAddEvent<int>& added) {
        if (added.value != unlockOrder) {
          return;
        }
        GameRoot* root = GameRoot::Instance();
        if (root != nullptr && !TutorialCleared(kHelperTutorial)) {
          root->TutorialSystem().StartTutorial(kHelperTutorial, true);
        }
        // Kept as the last step because it clears helperDisposables, the group that holds this
        // very subscription. It runs the unlock check again, so the widget appears if the content
        // is now open and the watch is set up anew if it is not.
        SetHelper();
      })
      .AddTo(helperDisposables);
}

void HUDTotal::DrawHelper(int helperIdx) {
  GameRoot* root = GameRoot::Instance();
  UserDataSystem* user = UserData();
  if (root == nullptr || user == nullptr) {
    return;
  }
  // A positive index shows the active helper, a negative one the invite button, and 0 neither of
  // them. The time text also appears with no helper active while inviting is not enabled, so the
  // player can see the wait.
  Utility::SetActiveCheck(HelperOnObj, helperIdx > 0);
  Utility::SetActiveCheck(ObjectOf(HelperBtn), helperIdx < 0);
  Utility::SetActiveCheck(ObjectOf(HelperRemainTime),
                          helperIdx > 0 || !root->HelperSystem().EnableInvite());
  if (helperIdx > 0) {
    SetText(HelperRemainTime, "");
  }
  // A default-constructed reset time means that no countdown is set, so nothing is subscribed. The
  // caller clears helperDisposables before each draw, which keeps this to one subscription at a
  // time.
  if (user->HelperData.ResetTime != engine::DateTime()) {
    root->HelperSystem()
        .ResetTimeProperty.Subscribe([this](int seconds) { UpdateHelperTime(seconds); })
        .AddTo(helperDisposables);
  }
}

void HUDTotal::UpdateHelperTime(int seconds) {
  SetText(HelperRemainTime, Utility::GetTimeStringFormattingShort(seconds));
}

void HUDTotal::OnClickHelper() {
  UserDataSystem* user = UserData();
  if (user == nullptr) {
    return;
  }
  // Only a negative value opens the invite popup; 0 goes to the info popup together with the
  // active helpers.
  if (user->HelperData.InviteHelperProperty.Value() < 0) {
    Open<PopupHelper>(GetUISystem());
  } else {
    Open<PopupHelperInfo>(GetUISystem());
  }
}
