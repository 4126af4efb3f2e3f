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
#include "systems/shop_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/page_costume.h"
#include "ui/screens/collection/page_shop.h"
#include "ui/screens/progress/progress_popups.h"

namespace {

using Varnholt::Utility;

UserDataSystem* UserData() {
  GameRoot* root = GameRoot::Instance();
  return root != nullptr ? &root->UserData() : nullptr;
}

const Varnholt::Tables* MasterData() {
  return Varnholt::Tables::Instance();
}

bool TutorialCleared(const std::string& key) {
  const UserDataSystem* user = UserData();
  return user != nullptr &&
         std::find(user->Tutorial.begin(), user->Tutorial.end(), key) != user->Tutorial.end();
}

engine::Vec3 WorldPosOf(const engine::SceneObject* object) {
  return object != nullptr ? object->Position() : engine::Vec3{};
}

template <class T>
void Open(Varnholt::UISystem* ui, std::function<void(T*)> onLoad = {},
          std::function<void()> onClose = {}, int targetStage = -1) {
  if (ui == nullptr) {
    return;
  }
  ui->OpenUI<T>(std::move(onLoad), std::move(onClose), true, targetStage);
}

// The boost tutorial's key: the button waits for it on the stage the boost unlocks.
constexpr const char* kBoostTutorial = "5";

}  // namespace

HUDTotal::HUDTotal() {
  uiType = Varnholt::UIBaseType::Page;
}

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
    boostShown =
        TutorialCleared(kBoostTutorial) || (row != nullptr && stage > row->open_stage()) || noAds;
  }
  if (BoostBtn) {
    Utility::SetActiveCheck(BoostBtn->Owner().GetHandle(), boostShown);
  }
  wire(ItemBtn, [this] { OnClickCostume(); });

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
  if (CheatBtn) {
    Utility::SetActiveCheck(CheatBtn->Owner().GetHandle(), false);
  }
  slide.Bind();
  if (GameRoot* root = GameRoot::Instance()) {
    root->UISystem().AddLocalizeRefresh(this);
  }
}

void HUDTotal::OnShowBefore() {
  UIBase::OnShowBefore();
  SetBoost();
  SyncData();
  SetProgress();
}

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
  if (GameRoot* root = GameRoot::Instance()) {
    root->UISystem().RemoveLocalizeRefresh(this);
  }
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

float HUDTotal::ProgressValue(long long levelSum, long long total) {
  if (total <= 0) {
    return 0.0f;
  }
  return static_cast<float>(levelSum) / static_cast<float>(total);
}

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
      SetImageSprite(ProgressFillImg.Get(), config->GetDynamicImg(kProgressMaxSprite));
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
  const long long maxLevel = row != nullptr ? row->machine_max_lv() : 0;
  progressTotal_ = maxLevel * static_cast<long long>(stage.SlotState.Count());
  observedSlots_.clear();
  for (auto& [group, slot] : stage.SlotState) {
    static_cast<void>(group);
    if (!slot) {
      continue;
    }
    observedSlots_.push_back(slot);
    slot->LevelProperty.Subscribe([this](int) { RecomputeProgress(); }).AddTo(lifetime_);
  }
  RecomputeProgress();
}

void HUDTotal::SetBoost() {
  UserDataSystem* user = UserData();
  for (const TokenObject& token : TokenObjs) {
    Utility::SetActiveCheck(token.Object, false);
  }
  for (auto& group : tokenDisposables) {
    group->Clear();
  }
  tokenDisposables.clear();
  if (user == nullptr) {
    return;
  }
  const auto* boosts =
      MasterData() != nullptr ? MasterData()->GetTable<Varnholt::ShopBoost>() : nullptr;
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
    tokenDisposables.push_back(std::make_unique<engine::SubscriptionGroup>());
    if (record) {
      const auto* row = boosts != nullptr ? boosts->GetData(record->TokenIdx) : nullptr;
      if (Config* config = Config::Instance(); config != nullptr && row != nullptr) {
        SetImageSprite(TokenObjs[position].TokenIcon.Get(), config->GetDynamicShop(row->icon()));
      }
      record->TokenBoostOn.Subscribe([this, position](bool on) { OnTokenState(position, on); })
          .AddTo(lifetime_);
    }
    ++position;
  }
}

void HUDTotal::OnTokenState(std::size_t position, bool on) {
  UserDataSystem* user = UserData();
  if (user == nullptr || position >= tokenDisposables.size() || position >= TokenObjs.size() ||
      position >= user->BoostTokenData.Count()) {
    return;
  }
  tokenDisposables[position]->Clear();
  const TokenObject& token = TokenObjs[position];
  Utility::SetActiveCheck(token.Object, on);
  if (on) {
    const auto& record = *(user->BoostTokenData.begin() + static_cast<std::ptrdiff_t>(position));
    if (record) {
      engine::Handle<engine::Text> text = token.RemainTime;
      record->RemainTimeProperty
          .Subscribe([text](int seconds) {
            if (engine::Text* t = text.Get()) {
              t->SetText(Utility::GetTimeStringFormattingShort(seconds));
            }
          })
          .AddTo(*tokenDisposables[position]);
    }
  }
  ApplyMultiplierRule();
}

void HUDTotal::ApplyMultiplierRule() {
  UserDataSystem* user = UserData();
  bool anyOn = false;
  if (user != nullptr) {
    for (const auto& record : user->BoostTokenData) {
      anyOn = anyOn || (record && record->TokenBoostOn.Value());
    }
  }
  if (BoostValueText) {
    Utility::SetActiveCheck(BoostValueText->Owner().GetHandle(), anyOn);
  }
}

// --- visibility ---

void HUDTotal::HideAll() {
  Utility::SetActiveCheck(BottomRoot, false);
  Utility::SetActiveCheck(TopRoot, false);
}

void HUDTotal::ShowTopRoot() {
  Utility::SetActiveCheck(TopRoot, true);
}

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
  if (BoostBtn) {
    Utility::SetActiveCheck(BoostBtn->Owner().GetHandle(), value);
  }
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

engine::Vec3 HUDTotal::GetShopPos() const {
  return WorldPosOf(ShopBtn ? &ShopBtn->Owner() : nullptr);
}

engine::Vec3 HUDTotal::GetPackagePos() const {
  return WorldPosOf(PackageTrans.Get());
}

// --- screen action ---

bool HUDTotal::IsScreenTopOn() const {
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
  Open<PopupUpgrades>(GetUISystem());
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

void HUDTotal::OnClickBoost() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || root->ShopSystem().NoAds) {
    return;
  }
  // The boost system has no way yet to add boost time, so neither the free tutorial boost nor
  // the rewarded ad can grant one; the tap is only noted.
  engine::Log().warn("HUDTotal: no boost time can be added yet (tutorial running: {})",
                     root->TutorialSystem().IsActive(""));
}

void HUDTotal::OnClickCheat() {
  if (GameRoot* root = GameRoot::Instance()) {
    root->SetCheatWindow(true);
  }
}
