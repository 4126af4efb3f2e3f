/*
 * Looks up tuning values by text key and applies range-checked changes to rows that already exist.
 * DefineValue reads through the current Tables instance and reports a miss; DefinePeriodOr builds
 * on it and falls back to the caller's value. Overwrite changes a row in place, so a later lookup
 * in the same table sees the new number.
 */
#include "masterdata/define.h"

#include <array>
#include <limits>

#include "engine/log/log.h"
#include "masterdata/tables.h"

namespace Varnholt {

bool Define::Overwrite(std::string_view key, std::int64_t value) {
  DefineData* row = FindMutable(key);
  if (row == nullptr)
    return false;
  // Compared while still 64 bits wide: 3000000000 cut to 32 bits would become -1294967296.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    engine::Log().warn("remote value {} for \"{}\" does not fit 32 bits; keeping {}", value, key,
                       row->value());
    return false;
  }
  row->value(static_cast<int>(value));
  return true;
}

std::span<const std::string_view> RequiredDefineKeys() {
  // Static storage keeps the returned span valid after the call. The keys are matched as exact
  // text, so renaming one here means renaming it in the data and in its reader too.
  static constexpr auto kKeys = std::to_array<std::string_view>({
      "offline_reward_max_time",
      "offline_reward_min_time",
      "piggybank_get_count",
      "piggybank_full_count",
      "piggybank_purchase_min_count",
      "Shop_currency_gem_promotion_switch",
      "crew_move_speed",
      "crew_order_time",
      "customer_type_count",
      "car_type_count",
      "costume_ability204_value",
      "costume_ability403_value",
      "tip_value",
      "machine_work_time",
      "hit_menu_rate",
      "hit_menu_activetime",
      "hit_menu_cooltime",
      "booster_ad_value",
      "booster_ad_time",
      "appopen_ad_first_stage",
      "shop_ad_suitcase_cooltime",
      "supply_ad_appear_stage",
      "supply_ad_appear_cooltime",
      "supply_ad_appear_holdtime",
      "supply_ad_money_value",
      "supply_ad_gem_value",
      "invite_appear_timer",
      "invite_appear_cooltime",
      "tier1_min_count",
      "tier1_max_count",
      "tier2_min_count",
      "tier2_max_count",
      "tier3_min_count",
      "tier3_max_count",
      "helped_min_count",
      "helped_max_count",
      "helped_reward_gem",
      "event_clear_cost_increment",
      "event_rapidcat_apeeartime",
      "event_rapidcat_cooltime",
      "event_rapidcat_max_count",
      "event_rapidcat_ability_type",
      "event_rapidcat_ability_value",
      "event_rapidcat_ad_activetime",
      "event_machine1_cost_increment_lv1",
      "event_machine1_cost_increment_lv10",
      "event_machine1_cost_increment_lv25",
      "event_tutorial_end_booster_reward",
      "shop_ad_suitcase_idx1",
      "shop_ad_suitcase_idx2",
      "shop_ad_suitcase_idx3",
  });
  return kKeys;
}

std::optional<int> DefineValue(std::string_view key) {
  // No instance, no table and no row all end as a null row, so the three cases share one error
  // line and one empty result.
  const Tables* tables = Tables::Instance();
  const Define* define = tables != nullptr ? tables->GetTable<Define>() : nullptr;
  const DefineData* row = define != nullptr ? define->GetData(std::string(key)) : nullptr;
  if (row == nullptr) {
    engine::Log().error("the Define table has no \"{}\"", key);
    return std::nullopt;
  }
  return row->value();
}

int DefinePeriodOr(std::string_view key, int current) {
  const std::optional<int> value = DefineValue(key);
  // DefineValue has already logged the miss, so nothing is added here.
  if (!value) {
    return current;
  }
  // With a current value of 30, a stored 0 or -5 gives 30 and a stored 45 gives 45.
  if (*value <= 0) {
    engine::Log().warn("\"{}\" {} is not a period; keeping {}", key, *value, current);
    return current;
  }
  return *value;
}

}  // namespace Varnholt
