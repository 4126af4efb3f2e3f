#include "ui/hud/hud_panels.h"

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
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/progress/progress_popups.h"
#include "ui/screens/stage_clear/popup_renovate.h"

HudPanelBase::HudPanelBase(std::vector<HUDType> groups, int normalOrder)
    : groups_(std::move(groups)), normalOrder_(normalOrder) {
  uiType = Varnholt::UIBaseType::Page;
}

void HudPanelBase::OnCreate() {
  UIBase::OnCreate();
  slide.Bind();
}

bool HudPanelBase::IsScreenTopOn() const {
  const engine::Canvas* canvas = Owner().GetComponent<engine::Canvas>();
  return canvas != nullptr && canvas->SortingOrder() == kTopOrder;
}

void HudPanelBase::ScreenTopOn(bool value) {
  if (engine::Canvas* canvas = Owner().GetComponent<engine::Canvas>()) {
    canvas->SetSortingOrder(value ? kTopOrder : normalOrder_);
  }
}

void HUD::OnCreate() {
  HudPanelBase::OnCreate();
  if (engine::Button* menu = MenuBtn.Get()) {
    menu->OnClick().AddListener([this] {
      if (Varnholt::UISystem* ui = GetUISystem()) {
        ui->OpenUI<PopupOption>({}, {}, true, ProjectUtility::GetRunStage());
      }
    });
  }
}

void HUD::OnShowBefore() {
  UIBase::OnShowBefore();
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  engine::Handle<engine::Text> money = MoneyText;
  engine::Handle<engine::Text> cash = CashText;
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
  return text != nullptr ? text->Owner().Position() : engine::Vec3{};
}

void HUDBottom::OnCreate() {
  HudPanelBase::OnCreate();
  if (engine::Button* upgrade = UpgradeBtn.Get()) {
    upgrade->OnClick().AddListener([this] {
      if (Varnholt::UISystem* ui = GetUISystem()) {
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
      const int stage = root->UserData().CurMode->GetStageData().StageIdx;
      if (stages->GetData(stage + 1) != nullptr && GetUISystem() != nullptr) {
        GetUISystem()->OpenUI<PopupRenovate>();
      }
    });
  }
}
