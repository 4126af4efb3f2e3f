/*
 * Connects the restaurant HUD to player data, master tables and the screens its buttons open.
 * OnCreate wires the buttons and applies the stage-dependent visibility once, while OnShowBefore
 * rebuilds the data bindings on every show. Counter and progress subscriptions live in lifetime_,
 * which survives a disable; the feature groups are emptied by ClearGroups on disable as well as on
 * destroy. The Show methods only switch objects on and off, so when several touch the same object
 * the last call wins. Reward flights ask the position getters where to land.
 */
#include "ui/hud/hud_total.h"

#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/general_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/boost_token_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "systems/shop_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total_support.h"
#include "ui/screens/abilities/popup_ability.h"
#include "ui/screens/collection/page_costume.h"
#include "ui/screens/collection/page_shop.h"
#include "ui/screens/options/popup_option.h"
#include "ui/screens/progress/progress_popups.h"
#include "ui/screens/progress/tooltip_upgrade.h"
#include "ui/screens/stage/popup_upgrades.h"
#include "ui/screens/stage_clear/popup_renovate.h"

namespace {

using hud_support::MasterData;
using hud_support::ObjectOf;
using hud_support::Open;
using hud_support::TutorialCleared;
using hud_support::UserData;
using Varnholt::Utility;

// A missing object gives the zero vector, so callers of the position getters cannot tell it from
// an object standing at the origin.
engine::Vec3 WorldPosOf(const engine::SceneObject* object) {
  return object != nullptr ? object->Position() : engine::Vec3{};
}

// The boost tutorial's key: the button waits for it on the stage the boost unlocks.
constexpr const char* kBoostTutorial = "5";
// The first event visit's tutorial: until it is cleared the event play starts with a bare HUD.
constexpr const char* kEventTutorial = "7";

}  // namespace

HUDTotal::HUDTotal() {
  uiType = Varnholt::UIBaseType::Page;
}

// Without player data or a current mode the HUD behaves as on stage 1: OnCreate then hides the
// settings button and the gem counter, and OnClickNextStage looks for stage 2.
int HUDTotal::CurrentStageIdx() {
  UserDataSystem* user = UserData();
  if (user == nullptr || user->CurMode == nullptr) {
    return 1;
  }
  return user->CurMode->GetStageData().StageIdx;
}

void HUDTotal::OnCreate() {
  UIBase::OnCreate();
  const int stage = CurrentStageIdx();
  // A handle with no button behind it is skipped, so a layout may leave out some of the buttons.
  auto wire = [](engine::Handle<engine::Button>& button, auto handler) {
    if (engine::Button* b = button.Get()) {
      b->OnClick().AddListener(handler);
    }
  };
  wire(NextStageBtn, [this] { OnClickNextStage(); });
  wire(NextChapterBtn, [this] { OnClickNextStage(); });
  wire(UpgradeBtn, [this] { OnClickUpgrade(); });
  wire(AbilityItemBtn, [this] { OnClickAbility(); });
  wire(BoostBtn, [this] { OnClickBoost(); });

  bool boostShown = ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::boost);
  if (boostShown) {
    const auto* opens =
        MasterData() != nullptr ? MasterData()->GetTable<Varnholt::ContentsOpen>() : nullptr;
    const auto* row = opens != nullptr
                          ? opens->GetData(static_cast<int>(Config::ContentsOpenType::boost))
                          : nullptr;
    GameRoot* root = GameRoot::Instance();
    const bool noAds = root != nullptr && root->ShopSystem().NoAds;
    // Once the content check passes, one of three conditions is enough. With an open_stage of 3,
    // stage 3 itself keeps the button hidden until the tutorial is cleared, while stage 4 shows it
    // regardless; NoAds shows it on either. If the table row is missing, only the tutorial or
    // NoAds can show it.
    boostShown =
        TutorialCleared(kBoostTutorial) || (row != nullptr && stage > row->open_stage()) || noAds;
  }
  if (BoostBtn) {
    Utility::SetActiveCheck(BoostBtn->Owner().GetHandle(), boostShown);
  }
  wire(ItemBtn, [this] { OnClickCostume(); });

  // Stage 14 leaves no remainder and gets the chapter button, stage 15 the stage button. One
  // condition drives both, so they are not offered together, and both lead to OnClickNextStage.
  const bool chapterEnd = stage % kChapterLength == 0;
  if (NextChapterBtn) {
    Utility::SetActiveCheck(NextChapterBtn->Owner().GetHandle(), chapterEnd);
  }
  if (NextStageBtn) {
    Utility::SetActiveCheck(NextStageBtn->Owner().GetHandle(), !chapterEnd);
  }
  wire(MenuBtn, [this] { OnClickSetting(); });
  if (MenuBtn) {
    Utility::SetActiveCheck(MenuBtn->Owner().GetHandle(), stage > 1);
  }
  wire(MoneyBtn, [this] { OnClickMoney(); });
  wire(CashBtn, [this] { OnClickCash(); });
  Utility::SetActiveCheck(CashObj, stage > 1);
  wire(ShopBtn, [this] { OnClickShop(); });
  wire(CheatBtn, [this] { OnClickCheat(); });
  wire(MissionBtn, [this] { OnClickMission(); });
  wire(MissionNaviBtn, [this] { OnClickMissionNavi(); });
  wire(AdSupplyBtn, [this] { OnClickAdSupply(); });
  wire(HitMenuBtn, [this] { OnClickHitMenu(); });
  wire(HitMenuCancelBtn, [this] { OnClickCancelHitMenu(); });
  wire(HelperBtn, [this] { OnClickHelper(); });
  wire(HelperOnBtn, [this] { OnClickHelper(); });
  wire(SeasonalBtn, [this] { OnClickSeasonal(); });
  wire(MainBtn, [this] { OnClickMain(); });
  Utility::SetActiveCheck(ObjectOf(CheatBtn), false);
  slide.Bind();
  // The registration spans the object's life rather than a single show; OnDestroy takes it back,
  // and the two must stay paired because the UI system is handed this object's own pointer.
  if (GameRoot* root = GameRoot::Instance()) {
    root->UISystem().AddLocalizeRefresh(this);
  }
}

void HUDTotal::OnShowBefore() {
  UIBase::OnShowBefore();
  // Every lifetime subscription is made again below; the previous show's copies go first, so
  // a HUD shown again does not answer each change twice.
  lifetime_.Clear();
  SetBoost();
  SyncData();
  SetProgress();
  SetAdSupply();
  SetHitMenu();
  SetSeasonal();
  SetHelper();
  if (!ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::shop)) {
    // Without the shop the gem counter's text takes the money text's place in its own parent.
    const auto* from =
        MoneyText ? MoneyText->Owner().GetComponent<engine::RectTransform>() : nullptr;
    auto* to = CashText ? CashText->Owner().GetComponent<engine::RectTransform>() : nullptr;
    if (from != nullptr && to != nullptr) {
      to->SetAnchors(from->AnchorMin(), from->AnchorMax());
      to->SetPivot(from->Pivot());
      to->SetOffsetMin(from->OffsetMin());
      to->SetOffsetMax(from->OffsetMax());
      to->SetAnchoredPosition(from->AnchoredPosition());
    }
  }
  ShowPackageArea(ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::package));
  if (TooltipUpgrade* tooltip = UpgradeTooltip.Get()) {
    tooltip->Init();
  }
  GameRoot* root = GameRoot::Instance();
  // This has to stay the last step: it overrides the package area switched just above and whatever
  // the Set steps left visible. Areas are hidden one by one because HideAll covers only the top
  // and bottom roots.
  if (root != nullptr && root->CurGameType == GameType::Event && !TutorialCleared(kEventTutorial)) {
    HideAll();
    ShowShopRoot(false);
    ShowPackageArea(false);
    ShowMissionArea(false);
    ShowEventExit(false);
    ShowHitMenu(false);
    ShowBoostBtn(false);
    ShowHelper(false);
  }
}

// lifetime_ is left out on purpose of scope: OnDisable also comes through here, and the counters
// and progress bar stay bound until the next show or the destroy. Token groups are emptied but not
// removed, so their positions in the vector keep matching the token records.
void HUDTotal::ClearGroups() {
  boostDisposables.Clear();
  revenueDisposables.Clear();
  hitmenuDisposables.Clear();
  helperDisposables.Clear();
  eventDisposables.Clear();
  for (auto& group : tokenDisposables) {
    group->Clear();
  }
}

void HUDTotal::OnDisable() {
  UIBase::OnDisable();
  ClearGroups();
}

void HUDTotal::OnDestroy() {
  // Existing only: the HUD goes with the root's canvas, after the root, and must not boot a new
  // one while the game shuts down.
  if (GameRoot* root = GameRoot::Existing()) {
    root->UISystem().RemoveLocalizeRefresh(this);
  }
  // The subscribed callbacks capture this object, so they have to end before it is gone.
  ClearGroups();
  lifetime_.Clear();
  UIBase::OnDestroy();
}

void HUDTotal::SetMoneyText(const engine::BigInteger& money) {
  if (engine::Text* text = MoneyText.Get()) {
    text->SetText(Utility::CalculateMoneyToString(money));
  }
}

void HUDTotal::SetCashText(int cash) {
  if (engine::Text* text = CashText.Get()) {
    text->SetText(std::to_string(cash));
  }
}

// The first values come from the balances, later ones from the display copies. Without a current
// mode the money text is not written here, yet both subscriptions are still made; without user
// data nothing is bound.
void HUDTotal::SyncData() {
  UserDataSystem* user = UserData();
  if (user == nullptr) {
    return;
  }
  if (user->CurMode != nullptr) {
    SetMoneyText(user->CurMode->Money().Value());
  }
  SetCashText(user->Cash.Value());
  // The display copies, not the balances: a reward flown to the HUD shows when its icon lands.
  user->HUDMoney.Subscribe([this](const engine::BigInteger& money) { SetMoneyText(money); })
      .AddTo(lifetime_);
  user->HUDCash.Subscribe([this](int cash) { SetCashText(cash); }).AddTo(lifetime_);
}

// Levels adding up to 30 out of 120 give 0.25. The result is not capped, which is why
// RecomputeProgress tests for a full bar with >= rather than equality.
float HUDTotal::ProgressValue(long long levelSum, long long total) {
  if (total <= 0) {
    return 0.0f;
  }
  return static_cast<float>(levelSum) / static_cast<float>(total);
}

// Adds up all levels afresh on each change instead of tracking differences, so a repeated
// notification cannot skew the bar. A slot that no longer exists adds nothing, while the total
// stays as SetProgress fixed it.
void HUDTotal::RecomputeProgress() {
  long long sum = 0;
  for (const auto& weak : observedSlots_) {
    if (const auto slot = weak.lock()) {
      sum += slot->LevelProperty.Value();
    }
  }
  const float value = ProgressValue(sum, progressTotal_);
  if (engine::Slider* bar = Progress.Get()) {
    bar->SetValue(value);
  }
  if (value >= 1.0f) {
    if (Config* config = Config::Instance()) {
      hud_support::SetAtlasSprite(ProgressFillImg.Get(), config->DynamicAtlas,
                                  config->GetDynamicImg(kProgressMaxSprite));
    }
  }
}

void HUDTotal::SetProgress() {
  UserDataSystem* user = UserData();
  if (user == nullptr || user->CurMode == nullptr) {
    return;
  }
  StageData& stage = user->CurMode->GetStageData();
  const auto* stages =
      MasterData() != nullptr ? MasterData()->GetTable<Varnholt::StageSet>() : nullptr;
  const auto* row = stages != nullptr ? stages->GetData(stage.StageIdx) : nullptr;
  // A missing stage row makes the total 0, which ProgressValue turns into an empty bar.
  const long long maxLevel = row != nullptr ? row->machine_max_lv() : 0;
  // With a maximum level of 25 and 8 slots the total is 200. It is set before the subscriptions
  // below because their callback divides by it.
  progressTotal_ = maxLevel * static_cast<long long>(stage.SlotState.Count());
  // Emptied on each show; otherwise a second show would list every slot twice and double the sum.
  observedSlots_.clear();
  for (auto& [group, slot] : stage.SlotState) {
    static_cast<void>(group);
    if (!slot) {
      continue;
    }
    observedSlots_.push_back(slot);
    slot->LevelProperty.Subscribe([this](int) { RecomputeProgress(); }).AddTo(lifetime_);
  }
  // Draws the starting value, also for a stage without slots, where no level change would ever
  // trigger it.
  RecomputeProgress();
}

// --- visibility ---

void HUDTotal::HideAll() {
  Utility::SetActiveCheck(BottomRoot, false);
  Utility::SetActiveCheck(TopRoot, false);
}

void HUDTotal::ShowTopRoot() {
  Utility::SetActiveCheck(TopRoot, true);
}

// Resets the bottom bar to its upgrade button. Boost and next stage are switched off here, so a
// caller wanting either must call ShowBoostBtn or ShowNextStageRoot afterwards.
void HUDTotal::ShowBottomRoot() {
  Utility::SetActiveCheck(BottomRoot, true);
  if (UpgradeBtn) {
    Utility::SetActiveCheck(UpgradeBtn->Owner().GetHandle(), true);
  }
  ShowBoostBtn(false);
  Utility::SetActiveCheck(NextStageRoot, false);
}

void HUDTotal::ShowNextStageRoot() {
  Utility::SetActiveCheck(NextStageRoot, true);
}

void HUDTotal::ShowShopRoot(bool value) {
  if (ShopBtn) {
    Utility::SetActiveCheck(ShopBtn->Owner().GetHandle(), value);
  }
}

void HUDTotal::ShowBoostBtn(bool value) {
  Utility::SetActiveCheck(ObjectOf(BoostBtn), value);
}

// With isTutorial set, isShow false gives the button with ad mark and added time, and isShow true
// gives it with the free mark. Without isTutorial only the button changes and the marks keep their
// last state.
void HUDTotal::ShowBoostBtn(bool isShow, bool isTutorial) {
  Utility::SetActiveCheck(ObjectOf(BoostBtn), isShow || isTutorial);
  if (isTutorial) {
    Utility::SetActiveCheck(ObjectOf(BoostIncreamentTime), !isShow);
    Utility::SetActiveCheck(AdIcon, !isShow);
    Utility::SetActiveCheck(FreeText, isShow);
  }
}

void HUDTotal::ShowHitMenu(bool value) {
  Utility::SetActiveCheck(HitMenuObj, value);
}

void HUDTotal::ShowHelper(bool value) {
  Utility::SetActiveCheck(HelperObj, value);
}

void HUDTotal::ShowPackageArea(bool value) {
  Utility::SetActiveCheck(PackageArea, value);
}

void HUDTotal::ShowMissionArea(bool value) {
  Utility::SetActiveCheck(MissionRoot, value);
}

void HUDTotal::ShowEventExit(bool value) {
  Utility::SetActiveCheck(MainRoot, value);
}

void HUDTotal::ShowAbilityBtn() {
  if (AbilityItemBtn) {
    Utility::SetActiveCheck(AbilityItemBtn->Owner().GetHandle(), true);
  }
  if (AbilityItemDisableBtn) {
    Utility::SetActiveCheck(AbilityItemDisableBtn->Owner().GetHandle(), false);
  }
}

engine::Vec3 HUDTotal::GetHUDWorldPos(int currencyId) const {
  if (currencyId == static_cast<int>(Config::CurrencyID::Cash)) {
    return WorldPosOf(CashIcon.Get());
  }
  if (currencyId == static_cast<int>(Config::CurrencyID::Money)) {
    return WorldPosOf(MoneyIcon.Get());
  }
  return {};
}

// An unknown reward type returns the zero vector at once, whereas an unknown currency leaves the
// target null and gets the fallback position.
engine::Vec3 HUDTotal::GetRewardTarget(int rewardType, int rewardIdx) const {
  const engine::SceneObject* target = nullptr;
  if (rewardType == static_cast<int>(Config::RewardType::Item)) {
    target = ShopBtn ? &ShopBtn->Owner() : nullptr;
  } else if (rewardType == static_cast<int>(Config::RewardType::Currency)) {
    if (rewardIdx == static_cast<int>(Config::CurrencyID::Cash)) {
      target = CashIcon.Get();
    } else if (rewardIdx == static_cast<int>(Config::CurrencyID::Money)) {
      target = MoneyIcon.Get();
    }
  } else {
    return {};
  }
  // Checks the whole hierarchy, since an icon can be active itself while a parent such as TopRoot
  // is hidden.
  if (target != nullptr && target->ActiveInHierarchy()) {
    return target->Position();
  }
  const engine::SceneObject* top = TopRoot.Get();
  const engine::SceneObject* money = MoneyIcon.Get();
  // Takes x and z from the top bar and y from the money icon: a bar at (0, 900) and an icon at
  // (-300, 870) give (0, 870). With the icon hidden, the bar's own height stays.
  engine::Vec3 fallback = top != nullptr ? top->Position() : engine::Vec3{};
  if (money != nullptr && money->ActiveInHierarchy()) {
    fallback.y = money->Position().y;
  }
  return fallback;
}

engine::Vec3 HUDTotal::GetShopPos() const {
  return WorldPosOf(ShopBtn ? &ShopBtn->Owner() : nullptr);
}

engine::Vec3 HUDTotal::GetPackagePos() const {
  return WorldPosOf(PackageTrans.Get());
}

// --- screen action ---

bool HUDTotal::IsScreenTopOn() const {
  // The canvas order is itself the state, with no separate flag: any order other than kTopOrder,
  // or a missing canvas, reads as not on top.
  const engine::Canvas* canvas = Owner().GetComponent<engine::Canvas>();
  return canvas != nullptr && canvas->SortingOrder() == kTopOrder;
}

void HUDTotal::ScreenTopOn(bool value) {
  if (engine::Canvas* canvas = Owner().GetComponent<engine::Canvas>()) {
    canvas->SetSortingOrder(value ? kTopOrder : kPageOrder);
  }
}

// --- handlers ---

void HUDTotal::OnClickNextStage() {
  const auto* stages =
      MasterData() != nullptr ? MasterData()->GetTable<Varnholt::StageSet>() : nullptr;
  // The table decides whether there is a next stage: on the last one, or with no table loaded, the
  // player gets the toast instead of the renovation popup.
  if (stages != nullptr && stages->GetData(CurrentStageIdx() + 1) != nullptr) {
    Open<PopupRenovate>(GetUISystem());
    return;
  }
  Open<PopupToastmessage>(GetUISystem(), [](PopupToastmessage* toast) {
    if (toast != nullptr) {
      toast->ShowPrepareStage();
    }
  });
}

void HUDTotal::OnClickUpgrade() {
  // An install offer left open over the floor would stand over the popup.
  if (Varnholt::UISystem* ui = GetUISystem()) {
    ui->SetFloatingUITargetAniHide<InGameOpenSlot>(-1);
  }
  // The HUD may be gone by the time the popup closes (a stage change from inside it).
  engine::Handle<HUDTotal> self(this);
  Open<PopupUpgrades>(GetUISystem(), {}, [self] {
    if (HUDTotal* hud = self.Get()) {
      hud->CheckPackageOpen();
    }
  });
}

void HUDTotal::OnClickAbility() {
  Open<PopupAbility>(GetUISystem());
}

void HUDTotal::OnClickCostume() {
  Open<PageCostume>(GetUISystem());
}

void HUDTotal::OnClickSetting() {
  Open<PopupOption>(GetUISystem(), {}, {}, ProjectUtility::GetRunStage());
}

void HUDTotal::OnClickMoney() {
  Open<PageShop>(GetUISystem());
}

// Like OnClickShop, this picks the section through the callback once a page is handed over;
// OnClickMoney opens the same page without choosing one.
void HUDTotal::OnClickCash() {
  Open<PageShop>(GetUISystem(), [](PageShop* shop) {
    if (shop != nullptr) {
      shop->FocusContents = PageShop::ShopContentsType::Gem;
    }
  });
}

void HUDTotal::OnClickShop() {
  Open<PageShop>(GetUISystem(), [](PageShop* shop) {
    if (shop != nullptr) {
      shop->FocusContents = PageShop::ShopContentsType::Suitcase;
    }
  });
}

// OnCreate deactivates this button after wiring it, so a click can arrive only after other code
// has activated it.
void HUDTotal::OnClickCheat() {
  if (GameRoot* root = GameRoot::Instance()) {
    root->SetCheatWindow(true);
  }
}
