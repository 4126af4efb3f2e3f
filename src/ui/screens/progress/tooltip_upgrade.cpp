#include "ui/screens/progress/tooltip_upgrade.h"

#include <algorithm>
#include <optional>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "ui/screens/stage/item_upgrades.h"

namespace {

IUserDataMode* CurMode() {
  GameRoot* root = GameRoot::Existing();
  return root != nullptr ? root->UserData().CurMode : nullptr;
}

bool Bought(IUserDataMode& mode, int order) {
  const auto& bought = mode.UpdatedData();
  return std::find(bought.begin(), bought.end(), order) != bought.end();
}

}  // namespace

void TooltipUpgrade::Init() {
  IUserDataMode* mode = CurMode();
  const int stage = mode != nullptr ? mode->GetStageData().StageIdx : 0;
  const bool open = mode != nullptr && stage < close_stage;
  Varnholt::Utility::SetActiveCheck(Owner().GetHandle(), open);
  if (!open) {
    // A later stage keeps no watch: nothing here can change until the next HUD.
    disposables_.Clear();
    targetOrder = -1;
    return;
  }
  SetUpgradeItem();
}

void TooltipUpgrade::SetUpgradeItem() {
  disposables_.Clear();
  IUserDataMode* mode = CurMode();
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* rows = tables != nullptr ? tables->GetTable<Varnholt::StageUpgrade>() : nullptr;
  if (mode == nullptr || rows == nullptr) {
    targetOrder = -1;
    Varnholt::Utility::SetActiveCheck(Owner().GetHandle(), false);
    return;
  }
  // The main table whatever the play mode: event stages never reach here (see Init).
  const int stage = mode->GetStageData().StageIdx;
  const Varnholt::StageUpgradeData* next = nullptr;
  for (const auto& row : rows->DataList()) {
    if (row.stage() == stage && !Bought(*mode, row.order())) {
      next = &row;
      break;
    }
  }
  if (next == nullptr) {
    targetOrder = -1;
    Varnholt::Utility::SetActiveCheck(Owner().GetHandle(), false);
    Varnholt::Utility::SetActiveCheck(Reddot, false);
    return;
  }
  targetOrder = next->order();
  holdBack_ = targetOrder == 1 && stage == 1;
  if (ItemUpgrades* item = UpgradeItem.Get()) {
    item->Set(targetOrder);
    item->Clickupgrade = [self = engine::Handle<TooltipUpgrade>(this)](int order) {
      if (TooltipUpgrade* tooltip = self.Get()) {
        tooltip->OnClickUpgrade(order);
      }
    };
  }
  Price = ItemUpgrades::DiscountedPrice(next->cost());
  // Bought here or anywhere else: the next row takes its place.
  disposables_.Add(mode->UpdatedData().ObserveAdd([this](const engine::ListAddEvent<int>& added) {
    if (added.value == targetOrder) {
      SetUpgradeItem();
    }
  }));
  disposables_.Add(
      mode->Money().Subscribe([this](const engine::BigInteger& money) { OnMoney(money); }));
}

void TooltipUpgrade::OnMoney(const engine::BigInteger& money) {
  const bool affordable = money >= Price;
  Varnholt::Utility::SetActiveCheck(Reddot, affordable);
  Varnholt::Utility::SetActiveCheck(Owner().GetHandle(), affordable && !holdBack_);
  if (ItemUpgrades* item = UpgradeItem.Get()) {
    item->UpdatePriceState();
  }
}

void TooltipUpgrade::OnClickUpgrade(int order) {
  GameRoot* root = GameRoot::Existing();
  IUserDataMode* mode = CurMode();
  const std::optional<ItemUpgrades::Row> row = ItemUpgrades::FindRow(order);
  if (root == nullptr || mode == nullptr || !row) {
    return;
  }
  const engine::BigInteger price = ItemUpgrades::DiscountedPrice(row->cost);
  if (mode->Money().Value() < price) {
    return;
  }
  // An order is bought once: a stale tap must not pay for its effect a second time.
  if (Bought(*mode, order)) {
    return;
  }
  const int stage = mode->GetStageData().StageIdx;
  UserDataSystem& user = root->UserData();
  user.SetReward(static_cast<int>(Config::RewardType::Currency),
                 static_cast<int>(Config::CurrencyID::Money), -price, true);
  mode->UpdatedData().Add(order);
  if (VhAnalyticsProp* analytics = root->PluginSystem().AnalyticsProp.get()) {
    const auto& bought = mode->UpdatedData();
    const auto at = std::find(bought.begin(), bought.end(), order);
    const int num = static_cast<int>(at - bought.begin());
    const int mission =
        root->CurGameType != GameType::Main ? user.userEventData.MissionOrderProperty.Value() : -1;
    analytics->AllEvent(
        IngameEventType::None, "m_upgrade_clear",
        VhParameterList{VhParameter("stage", stage), VhParameter("order", order),
                        VhParameter("num", num),
                        VhParameter("time", ProjectUtility::GetDiffTimeByStageStartTime()),
                        VhParameter("mission", mission)});
  }
  ProjectUtility::SetAbilityReward(row->ability_type, row->ability_target, row->ability_value);
  SetUpgradeItem();
}
