/*
 * Derives each ability's value from the player's level and the master data, and keeps it in
 * AbilityValues for the getters. Init computes the values once, then subscribes so that a level
 * change or an added record runs UpdateAbility again. UpdateAbility also passes customer speed and
 * booster changes on to the buff and boost systems.
 */
#include "systems/ability_system.h"

#include <memory>

#include "core/root/game_root.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "masterdata/define.h"
#include "masterdata/general_tables.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"
#include "systems/boost_system.h"
#include "systems/buff_system.h"

void AbilitySystem::Init(UserDataSystem& userData, const Varnholt::Tables& tables) {
  userData_ = &userData;
  tables_ = &tables;
  // A reload subscribes afresh; the old watches belong to records that may be gone.
  subscriptions_.Clear();
  const auto* define = tables.GetTable<Varnholt::Define>();
  const Varnholt::DefineData* tipRow = define ? define->GetData("tip_value") : nullptr;
  if (tipRow == nullptr) {
    engine::Log().error("the Define table has no \"tip_value\"");
  }
  tip_value_ = tipRow ? tipRow->value() : 0;
  for (int type = static_cast<int>(AbilityType::TipRatio);
       type < static_cast<int>(AbilityType::Max); ++type) {
    UpdateAbility(type);
  }
  // The callback keeps the index and not the record, and UpdateAbility looks the record up afresh
  // each time.
  const auto watchLevel = [this](const std::shared_ptr<::AbilityData>& record) {
    if (!record) {
      return;
    }
    const int idx = record->Idx;
    subscriptions_.Add(record->LevelProperty.Subscribe([this, idx](int) { UpdateAbility(idx); }));
  };
  // A record added later gets its value at once and its own level watch; those already in the list
  // are watched by the loop below.
  subscriptions_.Add(userData.AbilityData.ObserveAdd(
      [this, watchLevel](const engine::ListAddEvent<std::shared_ptr<::AbilityData>>& event) {
        if (event.value) {
          UpdateAbility(event.value->Idx);
        }
        watchLevel(event.value);
      }));
  for (const auto& record : userData.AbilityData) {
    watchLevel(record);
  }
}

void AbilitySystem::UpdateAbility(int type) {
  // Indexing creates a zero entry for a new type. Without a matching record or table row the value
  // stays as it was.
  float& stored = AbilityValues[type];
  if (userData_ != nullptr && tables_ != nullptr) {
    const auto* info = tables_->GetTable<Varnholt::AbilityInfo>();
    for (const auto& record : userData_->AbilityData) {
      if (!record || record->Idx != type) {
        continue;
      }
      const Varnholt::AbilityInfoData* row = info ? info->GetData(type) : nullptr;
      if (row == nullptr) {
        engine::Log().error("ability {}: no AbilityInfo row", type);
        break;
      }
      // The observed level goes first; the plain Level field is used while that one is zero or
      // less.
      const int level =
          record->LevelProperty.Value() > 0 ? record->LevelProperty.Value() : record->Level;
      int value = row->value();
      // Level 1 gives the base value. With value 10 and value_add 5, level 3 gives 10 + 5 * 2 =
      // 20.
      if (level >= 2) {
        value += row->value_add() * (level - 1);
      }
      stored = static_cast<float>(value);
      break;
    }
  }
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  switch (static_cast<AbilityType>(type)) {
    case AbilityType::CustomerSpeed:
      // The earlier buff is removed before the new value is added, as this runs again on each
      // level change.
      root->BuffSystem().RemoveBuff(BuffSystem::AbilityCustomerSpeed, -1);
      root->BuffSystem().AddBuff(BuffSystem::BuffType::CustomerSpeed,
                                 BuffSystem::AbilityCustomerSpeed, AbilityValues[type],
                                 BuffSystem::BuffTarget::AllCostumer, -1, 0);
      break;
    case AbilityType::BoosterTime:
      root->BoostSystem().UpdateBoostIncreamentTime();
      break;
    case AbilityType::BoosterValue:
      root->BoostSystem().UpdateBoostValue();
      break;
    default:
      break;
  }
}

float AbilitySystem::GetAbilityBuffValue(AbilityType type) const {
  const auto found = AbilityValues.find(static_cast<int>(type));
  if (found == AbilityValues.end()) {
    return 0.0f;
  }
  // These two are stored as percentages but applied as factors.
  if (type == AbilityType::OfflineRewardValue || type == AbilityType::TipValue) {
    // A stored 25 is returned as 0.25.
    return found->second / 100.0f;
  }
  return found->second;
}

bool AbilitySystem::isThrowTip() const {
  const float ratio = GetAbilityBuffValue(AbilityType::TipRatio);
  // Written as a negation so that a NaN ratio also gives no tip.
  if (!(ratio > 0.0f)) {
    return false;
  }
  const auto draw = static_cast<float>(engine::GameRandom().Below(100));
  // The comparison is strict: at a ratio of 30 a draw of 29 throws a tip and a draw of 30 does
  // not.
  return ratio > draw;
}
