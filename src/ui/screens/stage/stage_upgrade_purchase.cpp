/*
 * Takes one stage upgrade through checks, payment, record, analytics and effect, in that order.
 * Buy finds the row by its order number and prices it with the current discount. Each refusal
 * comes before the first change, so a false result leaves the money and the bought list untouched.
 */
#include "ui/screens/stage/stage_upgrade_purchase.h"

#include <algorithm>
#include <optional>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "ui/screens/stage/item_upgrades.h"

namespace StageUpgradePurchase {

bool Bought(IUserDataMode& mode, int order) {
  const auto& bought = mode.UpdatedData();
  return std::find(bought.begin(), bought.end(), order) != bought.end();
}

bool Buy(int order, const std::function<void()>& before_pay) {
  GameRoot* root = GameRoot::Existing();
  IUserDataMode* mode = root != nullptr ? root->UserData().CurMode : nullptr;
  const std::optional<ItemUpgrades::Row> row = ItemUpgrades::FindRow(order);
  if (mode == nullptr || !row) {
    return false;
  }
  // The discounted price is fixed here and used for both the check and the payment. Having exactly
  // the price is enough: 500 money buys an upgrade at 500.
  const engine::BigInteger price = ItemUpgrades::DiscountedPrice(row->cost);
  if (mode->Money().Value() < price) {
    return false;
  }
  if (Bought(*mode, order)) {
    return false;
  }
  if (before_pay) {
    before_pay();
  }
  const int stage = mode->GetStageData().StageIdx;
  UserDataSystem& user = root->UserData();
  user.SetReward(static_cast<int>(Config::RewardType::Currency),
                 static_cast<int>(Config::CurrencyID::Money), -price, true);
  // Recorded before the report, because num is looked up in this list; with the order missing, num
  // would be the list's length.
  mode->UpdatedData().Add(order);
  if (VhAnalyticsProp* analytics = root->PluginSystem().AnalyticsProp.get()) {
    const auto& bought = mode->UpdatedData();
    const auto at = std::find(bought.begin(), bought.end(), order);
    // Zero-based place in the bought list: 0 for the entry at the front.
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
  return true;
}

}  // namespace StageUpgradePurchase
