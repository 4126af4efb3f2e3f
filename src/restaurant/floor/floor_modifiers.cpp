/*
 * Turns the buff store and the rapid-cat ability into plain numbers for the floor: prices, speeds
 * and percent chances. The reading functions look the game root up afresh on every call and answer
 * with a neutral value when there is none, so a caller needs no check of its own. WatchBuffs works
 * the other way round: it tells a caller that a buff came or went, so that a value kept from an
 * earlier read can be read again.
 */
#include "restaurant/floor/floor_modifiers.h"

#include "core/root/game_root.h"
#include "systems/event_system.h"
#include "systems/income_rules.h"

namespace FloorModifiers {
namespace {

constexpr int kPercent = 100;

const BuffSystem* Buffs() {
  const GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : &root->BuffSystem();
}

}  // namespace

engine::BigInteger DishValue(const engine::BigInteger& objectValue, bool critical,
                             int criticalPercent) {
  if (const BuffSystem* buffs = Buffs()) {
    return IncomeRules::DishValue(*buffs, objectValue, critical, criticalPercent);
  }
  // Multiplied before it is divided, so small values keep their critical part: 50 at 250 percent
  // is 12500 / 100 = 125, while 50 / 100 first would already be 0.
  return critical ? objectValue * engine::BigInteger(criticalPercent) / engine::BigInteger(kPercent)
                  : objectValue;
}

engine::BigInteger SalePrice(const engine::BigInteger& dishValue) {
  const BuffSystem* buffs = Buffs();
  return buffs == nullptr ? dishValue : IncomeRules::SalePrice(*buffs, dishValue);
}

float CustomerSpeedValue() {
  const BuffSystem* buffs = Buffs();
  return buffs == nullptr ? 1.0f
                          : buffs->GetValue(BuffSystem::BuffType::CustomerSpeed,
                                            BuffSystem::BuffTarget::AllCostumer, -1);
}

int TipCriticalRatio() {
  const BuffSystem* buffs = Buffs();
  return buffs == nullptr ? 0
                          : static_cast<int>(buffs->GetCostumeValue(
                                BuffSystem::BuffType::TipCritical, BuffSystem::BuffTarget::None));
}

float StaffProductionFactor(int staffType, bool isSelf, bool isHelper) {
  const BuffSystem* buffs = Buffs();
  return buffs == nullptr ? 1.0f
                          : buffs->GetValueForStaffProductionTime(
                                static_cast<Config::StaffType>(staffType), isSelf, isHelper);
}

float StaffMoveSpeedBonus(int staffType, bool isSelf, bool isHelper, bool isEventStaff) {
  const GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return 0.0f;
  }
  float bonus = root->BuffSystem().GetValueForStaffSpeed(static_cast<Config::StaffType>(staffType),
                                                         isSelf, isHelper);
  if (isEventStaff) {
    // Whole steps only: 150 adds 1, not 1.5.
    bonus += static_cast<float>(root->EventSystem().event_rapidcat_ability_value / kPercent);
  }
  return bonus;
}

int StaffCriticalRatio(bool isSelf, bool isHelper) {
  const BuffSystem* buffs = Buffs();
  return buffs == nullptr ? 0 : IncomeRules::CriticalRatio(*buffs, isSelf, isHelper);
}

int StaffDirectMakeRatio(bool isSelf, bool isHelper) {
  const BuffSystem* buffs = Buffs();
  // A cat that is neither the player's own nor a helper has no source to look up, so its chance is
  // 0 whatever the buffs say. With both flags set the own cat's costume is the source.
  if (buffs == nullptr || !(isSelf || isHelper)) {
    return 0;
  }
  const int source = isSelf ? BuffSystem::Costume : BuffSystem::Helper;
  return static_cast<int>(buffs->GetCostumeValue(source, BuffSystem::BuffType::MyStaffDirectProduct,
                                                 BuffSystem::BuffTarget::MyStaff));
}

void WatchBuffs(engine::SubscriptionGroup& into,
                std::function<void(BuffSystem::BuffType)> onChange) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  auto& list = root->BuffSystem().BuffList();
  // Both handlers hold their own copy of onChange, because they go on being called after this
  // function has returned.
  into.Add(list.ObserveAdd([onChange](const engine::ListAddEvent<BuffSystem::BuffPtr>& added) {
    onChange(added.value->BuffType);
  }));
  into.Add(
      list.ObserveRemove([onChange](const engine::ListRemoveEvent<BuffSystem::BuffPtr>& removed) {
        onChange(removed.value->BuffType);
      }));
}

}  // namespace FloorModifiers
