#include "systems/ability_system.h"

#include "masterdata/general_tables.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"

void AbilitySystem::Init(const UserDataSystem& userData, const Varnholt::Tables& tables) {
  values_.clear();
  const auto* info = tables.GetTable<Varnholt::AbilityInfo>();
  if (info == nullptr) {
    return;
  }
  for (const auto& owned : userData.AbilityData) {
    if (!owned || owned->Level <= 0) {
      continue;
    }
    if (const auto* row = info->GetData(owned->Idx)) {
      values_[owned->Idx] =
          static_cast<float>(row->value() + row->value_add() * (owned->Level - 1));
    }
  }
}

float AbilitySystem::GetAbilityBuffValue(AbilityType type) const {
  const auto found = values_.find(static_cast<int>(type));
  if (found == values_.end()) {
    return 0.0f;
  }
  // These two are stored as percentages but applied as factors.
  if (type == AbilityType::OfflineRewardValue || type == AbilityType::TipValue) {
    return found->second / 100.0f;
  }
  return found->second;
}
