/*
 * Wires the HUD's panels to the game's data and screens. HudPanelBase moves a panel's canvas
 * between its normal order and kTopOrder, and the canvas order is the only record of that state.
 * HUD binds its labels to the boost, money and cash values at each show and holds those
 * subscriptions in lifetime_. Buttons get their handlers once, in OnCreate, and lead to popups,
 * the shop or the boost system. HUDLeft also keeps a pool of package icons that are reused while
 * inactive.
 */
#include "ui/hud/hud_panels.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <utility>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_max_prop.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/boost_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/boost/popup_boost.h"
#include "ui/screens/options/popup_option.h"
#include "ui/screens/progress/progress_popups.h"
#include "ui/screens/stage/popup_upgrades.h"
#include "ui/screens/stage_clear/popup_renovate.h"

HudPanelBase::HudPanelBase(std::vector<HUDType> groups, int normalOrder)
    : groups_(std::move(groups)), normalOrder_(normalOrder) {
  // Set for every panel here, so a derived class passes only its groups and its normal order.
  uiType = Varnholt::UIBaseType::Page;
}

void HudPanelBase::OnCreate() {
  UIBase::OnCreate();
  // Derived panels call this OnCreate before adding their own handlers, so the slide is bound by
  // then.
  slide.Bind();
}

bool HudPanelBase::IsScreenTopOn() const {
  const engine::Canvas* canvas = Owner().GetComponent<engine::Canvas>();
  // Read back from the canvas, so any code that sets the sorting order changes this answer too. A
  // normalOrder_ equal to kTopOrder would make the panel count as raised all the time. Without a
  // canvas the answer is false.
  return canvas != nullptr && canvas->SortingOrder() == kTopOrder;
}

void HudPanelBase::ScreenTopOn(bool value) {
  if (engine::Canvas* canvas = Owner().GetComponent<engine::Canvas>()) {
    // Lowering goes to normalOrder_, not to whatever order the canvas had before it was raised.
    canvas->SetSortingOrder(value ? kTopOrder : normalOrder_);
  }
}

namespace {

// The shop sections the top bar's currency buttons name.
constexpr int kShopMoney = 1;
constexpr int kShopGem = 2;

// Adds a listener and replaces none, so a second call for the same button would run its handler
// twice per tap. An unset button is skipped.
void OnClick(const engine::Handle<engine::Button>& button, std::function<void()> handler) {
  if (engine::Button* b = button.Get()) {
    b->OnClick().AddListener(std::move(handler));
  }
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) {
    t->SetText(value);
  }
}

}  // namespace

void HUD::OnCreate() {
  HudPanelBase::OnCreate();
  OnClick(MenuBtn, [this] {
    if (Varnholt::UISystem* ui = GetUISystem()) {
      // The run stage goes in as targetEventStage: event addresses apply only above
      // kFirstEventStage, so stage 10001 can use one, while stage 3 or 10000 cannot.
      ui->OpenUI<PopupOption>({}, {}, true, ProjectUtility::GetRunStage());
    }
  });
  OnClick(MoneyBtn, [] { ProjectUtility::GotoShop(kShopMoney); });
  OnClick(CashBtn, [] { ProjectUtility::GotoShop(kShopGem); });
}

void HUD::OnShowBefore() {
  UIBase::OnShowBefore();
  // Bound afresh at each show (the mode may have changed), never one more time on top.
  lifetime_.Clear();
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  // The callbacks capture copies of the label handles and not the panel, and look the label up at
  // each change, so one that has gone is skipped.
  engine::Handle<engine::Text> money = MoneyText;
  engine::Handle<engine::Text> cash = CashText;
  engine::Handle<engine::Text> multiplier = BoostValueText;
  BoostSystem& boost = root->BoostSystem();
  boost.IsBoost
      .Subscribe([multiplier](bool on) {
        if (engine::Text* text = multiplier.Get()) {
          text->Owner().SetActive(on);
        }
      })
      .AddTo(lifetime_);
  boost.BoostIncreamentValue
      .Subscribe([multiplier](float value) { SetText(multiplier, fmt::format("x{:g}", value)); })
      .AddTo(lifetime_);
  // Without a play mode the money label keeps its old text, while cash, which belongs to the user
  // data itself, is still bound.
  if (user.CurMode != nullptr) {
    user.CurMode->Money()
        .Subscribe([money](const engine::BigInteger& value) {
          if (engine::Text* text = money.Get()) {
            text->SetText(Varnholt::Utility::CalculateMoneyToString(value));
          }
        })
        .AddTo(lifetime_);
  }
  user.Cash
      .Subscribe([cash](int value) {
        if (engine::Text* text = cash.Get()) {
          text->SetText(std::to_string(value));
        }
      })
      .AddTo(lifetime_);
}

void HUD::CustomSortingOrder() {
  HudPanelBase::CustomSortingOrder();
  if (engine::Canvas* canvas = Owner().GetComponent<engine::Canvas>()) {
    // Comes after the base call so that this order is the one that stays. It also ends a raise
    // made earlier by ScreenTopOn(true).
    canvas->SetSortingOrder(kNormalOrder);
  }
}

engine::Vec3 HUD::GetHUDWorldPos(int currencyId) const {
  const engine::Text* text = nullptr;
  if (currencyId == static_cast<int>(Config::CurrencyID::Cash)) {
    text = CashText.Get();
  } else if (currencyId == static_cast<int>(Config::CurrencyID::Money)) {
    text = MoneyText.Get();
  }
  // An unknown currency or a missing label gives a default vector, which a caller cannot tell from
  // a label standing at that position.
  return text != nullptr ? text->Owner().Position() : engine::Vec3{};
}

void HUDBottom::OnCreate() {
  HudPanelBase::OnCreate();
  // One handler serves both Ability and Costume: it answers with a toast and opens no screen of
  // their own.
  const auto comingSoon = [this] {
    if (Varnholt::UISystem* ui = GetUISystem()) {
      ui->OpenUI<PopupToastmessage>([](PopupToastmessage* toast) {
        if (toast != nullptr) {
          toast->Show("", UiTables::Text("str_upgrade_allclear"));
        }
      });
    }
  };
  OnClick(AbilityBtn, comingSoon);
  OnClick(CostumeBtn, comingSoon);
  OnClick(BoostBtn, [this] { OnClickBoost(); });
  if (engine::Button* upgrade = UpgradeBtn.Get()) {
    upgrade->OnClick().AddListener([this] {
      if (Varnholt::UISystem* ui = GetUISystem()) {
        // The default targetEventStage of -1 lies below kFirstEventStage, so no event address is
        // used here.
        ui->OpenUI<PopupUpgrades>();
      }
    });
  }
  if (engine::Button* next = NextStageBtn.Get()) {
    next->OnClick().AddListener([this] {
      GameRoot* root = GameRoot::Instance();
      const Varnholt::Tables* tables = Varnholt::Tables::Instance();
      const auto* stages = tables != nullptr ? tables->GetTable<Varnholt::StageSet>() : nullptr;
      if (root == nullptr || stages == nullptr || root->UserData().CurMode == nullptr) {
        return;
      }
      // Read at the tap and not at creation, since the stage moves on while the panel lives. In
      // stage 30 the popup opens only if the table has a row 31, so the last stage's button does
      // nothing.
      const int stage = root->UserData().CurMode->GetStageData().StageIdx;
      if (stages->GetData(stage + 1) != nullptr && GetUISystem() != nullptr) {
        GetUISystem()->OpenUI<PopupRenovate>();
      }
    });
  }
}

void HUDBottom::UpdateBoostTime(int seconds) {
  SetText(BoostTime, Varnholt::Utility::GetTimeStringFormattingShort(seconds));
}

void HUDBottom::OnClickBoost() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  // During a tutorial the boost is given at once, without an ad. Otherwise the time is added only
  // after the ad reports success, and with no ad object the tap does nothing.
  if (root->TutorialSystem().IsActive("")) {
    root->BoostSystem().AddEndTime();
    return;
  }
  VhMaxProp* ads = root->PluginSystem().ADProp.get();
  if (ads == nullptr) {
    return;
  }
  // The answer may come after this panel has gone; the boost belongs to the root.
  ads->ShowRewardAD(VhMaxProp::AdRewardType::Booster, [](bool success) {
    // The root is looked up again because the one seen at the tap may be gone when the ad ends.
    if (GameRoot* current = GameRoot::Instance(); success && current != nullptr) {
      current->BoostSystem().AddEndTime();
    }
  });
}

void HUDLeft::OnCreate() {
  HudPanelBase::OnCreate();
  OnClick(BoostBtn, [this] { OnClickBoost(); });
}

void HUDLeft::OnClickBoost() {
  if (Varnholt::UISystem* ui = GetUISystem()) {
    // Unlike the bottom bar's boost button, this one adds no boost time itself; it only opens the
    // popup.
    ui->OpenUI<PopupBoost>({}, {}, true, ProjectUtility::GetRunStage());
  }
}

// Returns the first inactive icon, or makes a new one when all are in use: with three icons and
// the second inactive, the second comes back. The caller has to activate it before asking again,
// or the same icon is handed out twice. The result is null when a new icon is needed but the root
// or the template is unset.
engine::SceneObject* HUDLeft::GetCachedObject() {
  for (const auto& icon : IconCache) {
    // An icon destroyed elsewhere leaves an empty handle in the list, which is passed over here.
    if (icon && !icon->ActiveSelf()) {
      return icon.Get();
    }
  }
  engine::SceneObject* root = PackageIconRoot.Get();
  if (root == nullptr || !PackageIconTemplate) {
    return nullptr;
  }
  engine::SceneObject& icon = PackageIconTemplate(*root);
  // Done only for a new icon; a reused one keeps the scale, content and place among its siblings
  // that it last had.
  icon.SetLocalScale({1.0f, 1.0f, 1.0f});
  IconCache.push_back(icon.GetHandle());
  return &icon;
}
