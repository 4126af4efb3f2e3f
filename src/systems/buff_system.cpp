/*
 * Keeps a list of active buffs and answers queries by adding or multiplying the entries that
 * match. Create empties the list and subscribes to the boost state, the equipped costumes and the
 * invited helper, which from then on add and remove their own entries. New entries pass through
 * AppendBuff, which may change the target and scale the value, so queries must ask for the stored
 * target and not the one passed in. BuffIdx names the source of an entry and TargetIdx the item it
 * belongs to; removal works on these two. UpdateOneSeconds drops timed entries once they have run
 * out.
 */
#include "systems/buff_system.h"

#include <vector>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "masterdata/costume_tables.h"
#include "masterdata/derived/costume_upgrade_extention.h"
#include "masterdata/general_tables.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"
#include "systems/ability_system.h"
#include "systems/boost_system.h"
#include "systems/timer_math.h"

namespace {

// Costume grades at which the special abilities switch on, in order; the fourth needs the top
// grade.
constexpr int kSpecial1Grade = 3;
constexpr int kSpecial2Grade = 4;
constexpr int kSpecial3Grade = 7;
constexpr int kSpecial4Grade = 11;

using BuffType = BuffSystem::BuffType;
using BuffTarget = BuffSystem::BuffTarget;

const Varnholt::Tables* MasterData() {
  return Varnholt::Tables::Instance();
}

// The stored target and whether the table value is a whole percent to turn into a fraction.
struct Normalised {
  BuffTarget target;
  bool fraction;
};

// The type decides the target, whatever the caller passed: AllStaffMoveSpeed of 20 passed for
// MyStaff is stored for AllStaff as 0.2. Critical ratios and direct production keep their table
// number.
Normalised NormaliseByType(BuffType type, BuffTarget passed) {
  switch (type) {
    case BuffType::AllStaffProductSpeed:
    case BuffType::AllStaffMoveSpeed:
      return {BuffTarget::AllStaff, true};
    case BuffType::AllStaffCriticalRatio:
      return {BuffTarget::AllStaff, false};
    case BuffType::TipCritical:
      return {BuffTarget::None, false};
    case BuffType::CostomerPrice:
    case BuffType::DecreaseSlotUpgradePrice:
      return {BuffTarget::SlotGroupAll, true};
    case BuffType::CasierProductSpeed:
    case BuffType::CasierMoveSpeed:
      return {BuffTarget::Cashier, true};
    case BuffType::ChefProductSpeed:
    case BuffType::ChefMoveSpeed:
      return {BuffTarget::Chef, true};
    case BuffType::MyStaffDirectProduct:
    case BuffType::MyStaffCriticalRatio:
      return {BuffTarget::MyStaff, false};
    case BuffType::StageUpgradePrice:
      return {BuffTarget::None, true};
    case BuffType::MyStaffProductSpeed:
    case BuffType::MyStaffMoveSpeed:
      return {BuffTarget::MyStaff, true};
    // The remaining types arrive ready to use, such as the boost factor or a base bonus already
    // divided by 100.
    default:
      return {passed, false};
  }
}

// Start 1 for the multiplicative types and the staff value, 0 for the additive ones.
bool MultipliesIn(BuffType type) {
  // StaffObjectValue is left out because its bonuses add up on top of a start of 1, which the
  // queries set themselves.
  return type == BuffType::FacilityObjectValue || type == BuffType::Boost ||
         type == BuffType::CustomerSpeed;
}

// The level's buff percent as a fraction; 0 when the curve has no such grade or level.
float BaseBonus(int grade, int level) {
  const Varnholt::Tables* tables = MasterData();
  const auto* upgrades = tables ? tables->GetTable<Varnholt::CostumeUpgrade>() : nullptr;
  const Varnholt::CostumeUpgradeAlreadyData* data =
      upgrades ? Varnholt::CostumeUpgradeExtention::GetUpgradeData(*upgrades, grade, level)
               : nullptr;
  return data ? static_cast<float>(data->BuffValue) / 100.0f : 0.0f;
}

}  // namespace

// Old subscriptions are cleared before new ones are made, or a second call would handle each
// change twice.
void BuffSystem::Create() {
  buffInfos.Clear();
  disposables.Clear();
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  ::BoostSystem& boost = root->BoostSystem();

  // One handler serves all these sources. It rebuilds the boost entry from the current state, so
  // the order in which they fire does not matter.
  const auto boostChanged = [this](const auto&) { UpdateBoostBuff(); };
  disposables.Add(boost.IsBoost.Subscribe(boostChanged));
  disposables.Add(boost.BoostIncreamentValue.Subscribe(boostChanged));
  // Watches the token records that exist now, so BoostSystem::Init, which creates them, must have
  // run first.
  for (const auto& token : user.BoostTokenData) {
    disposables.Add(token->TokenBoostOn.Subscribe(boostChanged));
  }
  disposables.Add(boost.multiRevenue.Subscribe(boostChanged));

  disposables.Add(user.EquipCostumes.ObserveRemove(
      [this](const engine::ListRemoveEvent<int>& event) { RemoveCostumeBuff(event.value); }));
  disposables.Add(user.EquipCostumes.ObserveAdd(
      [this](const engine::ListAddEvent<int>& event) { AddCostumeBuff(event.value); }));
  // The observers report later changes only, so costumes already worn are added here. The loop
  // walks a copy, so it does not depend on the list staying unchanged.
  const std::vector<int> equipped(user.EquipCostumes.begin(), user.EquipCostumes.end());
  for (const int idx : equipped) {
    AddCostumeBuff(idx);
  }

  disposables.Add(
      user.HelperData.InviteHelperProperty.Subscribe([this](int invite) { WatchHelper(invite); }));

  // The ability value is read once. AddBuff keeps the value of an existing entry, so a new ability
  // value needs this entry removed and added again.
  AddBuff(BuffType::CustomerSpeed, AbilityCustomerSpeed,
          root->AbilitySystem().GetAbilityBuffValue(AbilitySystem::AbilityType::CustomerSpeed),
          BuffTarget::AllCostumer, -1, 0);
}

// A positive invite is a helper row whose entry is looked up among the offered helpers; zero or
// less means the helper has left. If a lookup fails, the list stays as it is.
void BuffSystem::WatchHelper(int invite) {
  if (invite <= 0) {
    RemoveHelperBuff();
    return;
  }
  GameRoot* root = GameRoot::Instance();
  const Varnholt::Tables* tables = MasterData();
  const auto* helpers = tables ? tables->GetTable<Varnholt::Helper>() : nullptr;
  const auto* costumes = tables ? tables->GetTable<Varnholt::CostumeInfo>() : nullptr;
  const Varnholt::HelperData* row = helpers ? helpers->GetData(invite) : nullptr;
  if (root == nullptr || row == nullptr || costumes == nullptr) {
    return;
  }
  const HelperData& helper = root->UserData().HelperData;
  const HelperInfoData* entry = nullptr;
  for (const HelperInfoData& offered : helper.InviteList) {
    if (offered.Index == row->idx()) {
      entry = &offered;
      break;
    }
  }
  if (entry == nullptr) {
    return;
  }
  // Takes the first worn costume of each part, so at most three count and a second one for the
  // same part is ignored. Grade and level come from the helper's own record, not from the player's
  // costumes.
  for (const Config::CostumeParts part :
       {Config::CostumeParts::Hair, Config::CostumeParts::Body, Config::CostumeParts::Hand}) {
    for (const auto& worn : entry->EquipCostumes) {
      const Varnholt::CostumeInfoData* info = worn ? costumes->GetData(worn->CostumeIdx) : nullptr;
      if (info != nullptr && info->parts() == static_cast<int>(part)) {
        AddHelperBuff(worn->CostumeIdx, worn->CostumeGrade, worn->CostumeLevel);
        break;
      }
    }
  }
}

// An entry counts as present when source, target index, passed target and type all match. The
// value is not compared, and the existing one is kept.
void BuffSystem::AddBuff(BuffType buffType, int buffIdx, float multiValue, BuffTarget buffTarget,
                         int targetIdx, std::int64_t endtime) {
  for (const BuffPtr& buff : buffInfos) {
    if (buff->BuffIdx == buffIdx && buff->TargetIdx == targetIdx &&
        buff->TargetType == buffTarget && buff->BuffType == buffType) {
      // A repeated timed buff restarts from now and does not add up: with 30 left and a new length
      // of 600, it ends 600 from now. An end time of 0 leaves the entry untouched.
      if (endtime != 0) {
        buff->SetEndTime(timer_math::Later(TimeSystem::GetCurTime(), endtime));
      }
      return;
    }
  }
  AppendBuff(buffType, buffIdx, multiValue, buffTarget, targetIdx, endtime);
}

// Adds without looking for a duplicate. A length of 0 means no end; the end time stored with it is
// a placeholder that UpdateOneSeconds skips.
void BuffSystem::AppendBuff(BuffType buffType, int buffIdx, float multiValue, BuffTarget buffTarget,
                            int targetIdx, std::int64_t endtime) {
  const Normalised stored = NormaliseByType(buffType, buffTarget);
  const float value = stored.fraction ? multiValue / 100.0f : multiValue;
  const bool infinity = endtime == 0;
  const engine::DateTime end =
      infinity ? engine::DateTime() : timer_math::Later(TimeSystem::GetCurTime(), endtime);
  buffInfos.Add(std::make_shared<BuffInfo>(buffIdx, buffType, stored.target, targetIdx, value,
                                           infinity, end));
}

// Removes the first match only, and returns at once because the removal shifts the later indexes.
// That is enough for the boost, which has at most one entry.
void BuffSystem::RemoveBuff(int buffIdx, int targetIdx) {
  for (std::size_t i = 0; i < buffInfos.Count(); ++i) {
    if (buffInfos[i]->BuffIdx == buffIdx && buffInfos[i]->TargetIdx == targetIdx) {
      buffInfos.RemoveAt(i);
      return;
    }
  }
}

// itemIdx finds the owned costume and is stored as the target index, while CostumeIdx picks the
// table row. RemoveCostumeBuff can therefore find exactly this item's entries again.
void BuffSystem::AddCostumeBuff(int itemIdx) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  const CostumeData* owned = root->UserData().FindOwnedCostume(itemIdx).get();
  if (owned == nullptr) {
    return;
  }
  AddBuff(BuffType::StaffObjectValue, Costume, BaseBonus(owned->CostumeGrade, owned->CostumeLevel),
          BuffTarget::AllStaff, itemIdx, 0);
  AddCostumeSpecials(owned->CostumeIdx, owned->CostumeGrade, owned->CostumeLevel, Costume, itemIdx);
}

// A helper brings the special abilities without the plain base bonus. The target index is -1
// because the costumes are not the player's items.
void BuffSystem::AddHelperBuff(int costumeIdx, int costumeGrade, int costumeLevel) {
  AddCostumeSpecials(costumeIdx, costumeGrade, costumeLevel, Helper, -1);
}

// The grade opens the specials step by step: grade 2 gives none, grade 5 the first two, grade 7
// three and grade 11 all four.
void BuffSystem::AddCostumeSpecials(int costumeRow, int grade, int level, int source,
                                    int targetIdx) {
  const Varnholt::Tables* tables = MasterData();
  const auto* costumes = tables ? tables->GetTable<Varnholt::CostumeInfo>() : nullptr;
  const Varnholt::CostumeInfoData* info = costumes ? costumes->GetData(costumeRow) : nullptr;
  if (info == nullptr) {
    return;
  }
  // Specials are passed for MyStaff, and AppendBuff moves those whose type serves a wider group,
  // such as all staff or all chefs, to that target.
  const auto special = [&](int type, int value) {
    AddBuff(static_cast<BuffType>(type), source, static_cast<float>(value), BuffTarget::MyStaff,
            targetIdx, 0);
  };
  if (grade < kSpecial1Grade) {
    return;
  }
  special(info->special_ability1_type(), info->special_ability1_value());
  if (grade < kSpecial2Grade) {
    return;
  }
  special(info->special_ability2_type(), info->special_ability2_value());
  if (grade < kSpecial3Grade) {
    return;
  }
  special(info->special_ability3_type(), info->special_ability3_value());
  if (grade < kSpecial4Grade) {
    return;
  }
  if (info->special_ability4_type() == kSecondBaseBonusCode) {
    // The code repeats the base bonus: appended past the duplicate test, or an own costume's
    // second bonus (same source, index, target and type as the first) would be dropped.
    AppendBuff(BuffType::StaffObjectValue, source, BaseBonus(grade, level), BuffTarget::AllStaff,
               targetIdx, 0);
    return;
  }
  special(info->special_ability4_type(), info->special_ability4_value());
}

// Matches are collected first and removed afterwards, because removing from the list while walking
// it would upset the loop. With anyTarget set, targetIdx is not looked at.
void BuffSystem::RemoveAllOf(int source, bool anyTarget, int targetIdx) {
  std::vector<BuffPtr> doomed;
  for (const BuffPtr& buff : buffInfos) {
    if (buff->BuffIdx == source && (anyTarget || buff->TargetIdx == targetIdx)) {
      doomed.push_back(buff);
    }
  }
  for (const BuffPtr& buff : doomed) {
    buffInfos.Remove(buff);
  }
}

// The base bonus and the specials of an item share source and index, so one call takes them all
// off.
void BuffSystem::RemoveCostumeBuff(int itemIdx) {
  RemoveAllOf(Costume, false, itemIdx);
}

void BuffSystem::RemoveHelperBuff() {
  RemoveAllOf(Helper, true, 0);
}

void BuffSystem::UpdateBoostBuff() {
  // The old entry goes first, because AddBuff would keep its outdated value.
  RemoveBuff(Boost, -1);
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  const ::BoostSystem& boost = root->BoostSystem();
  bool tokenOn = false;
  for (const auto& token : root->UserData().BoostTokenData) {
    tokenOn = tokenOn || token->TokenBoostOn.Value();
  }
  // Any one of the three sources is enough, and the value is already their combined product. With
  // none active there is no entry, and GetValue then returns its start of 1.
  if (boost.IsBoost.Value() || tokenOn || boost.multiRevenue.Value() > 1) {
    AddBuff(BuffType::Boost, Boost, boost.BoostIncreamentValue.Value(), BuffTarget::SlotGroupAll,
            -1, 0);
  }
}

void BuffSystem::UpdateOneSeconds() {
  const engine::DateTime now = TimeSystem::GetCurTime();
  std::vector<BuffPtr> ended;
  for (const BuffPtr& buff : buffInfos) {
    if (buff->Infinity) {
      continue;
    }
    buff->RemainTime.Set(timer_math::SecondsBetween32(now, buff->EndTime));
    // Only a negative rest ends a buff, so one with exactly 0 seconds left survives until a later
    // tick.
    if (buff->RemainTime.Value() < 0) {
      ended.push_back(buff);
    }
  }
  for (const BuffPtr& buff : ended) {
    buffInfos.Remove(buff);
  }
}

// Boosts of 1.5 and 2 give 3, staff values of 0.25 and 0.5 give 1.75, and other types add up from
// 0. With no match the start value comes back, which is neutral for each kind.
float BuffSystem::GetValue(BuffType bft, BuffTarget bt, int idx) const {
  const bool multiply = MultipliesIn(bft);
  float value = multiply || bft == BuffType::StaffObjectValue ? 1.0f : 0.0f;
  for (const BuffPtr& buff : buffInfos) {
    if (buff->BuffType == bft && buff->TargetType == bt && buff->TargetIdx == idx) {
      value = multiply ? value * buff->Value : value + buff->Value;
    }
  }
  return value;
}

// Here idx is compared with the source in BuffIdx, not with the target index as in GetValue. With
// Costume as the source, the bonuses of all equipped items are summed.
float BuffSystem::GetCostumeValue(int idx, BuffType bft, BuffTarget bt) const {
  float value = bft == BuffType::StaffObjectValue ? 1.0f : 0.0f;
  for (const BuffPtr& buff : buffInfos) {
    if (buff->BuffType == bft && buff->TargetType == bt && buff->BuffIdx == idx) {
      value += buff->Value;
    }
  }
  return value;
}

// Sums over all sources and items, so the player's and the helper's bonuses count together.
float BuffSystem::GetCostumeValue(BuffType bft, BuffTarget bt) const {
  float value = bft == BuffType::StaffObjectValue ? 1.0f : 0.0f;
  for (const BuffPtr& buff : buffInfos) {
    if (buff->BuffType == bft && buff->TargetType == bt) {
      value += buff->Value;
    }
  }
  return value;
}

float BuffSystem::GetValueForTip() const {
  return GetValue(BuffType::Boost, BuffTarget::SlotGroupAll, -1);
}

// The price bonus is added to the boost and not multiplied with it: a boost of 2 and bonuses of
// 0.3 give 2.3. The result is the same for every facility.
float BuffSystem::GetValueForSlotIdx(int facilityIdx) const {
  static_cast<void>(facilityIdx);
  return GetValue(BuffType::Boost, BuffTarget::SlotGroupAll, -1) +
         GetCostumeValue(BuffType::CostomerPrice, BuffTarget::SlotGroupAll);
}

float BuffSystem::GetValueForAllStaff() const {
  return GetCostumeValue(BuffType::StaffObjectValue, BuffTarget::AllStaff);
}

// Returns the summed reduction as a fraction, so 10 and 5 percent give 0.15, and 0 means no
// reduction.
float BuffSystem::GetValueForSlotUpgrade() const {
  return GetCostumeValue(BuffType::DecreaseSlotUpgradePrice, BuffTarget::SlotGroupAll);
}

// Staff other than cashiers use the chef buffs. The sum is a pure bonus starting at 0, so 20
// percent for the group and 10 for all staff give 0.3.
float BuffSystem::GetValueForStaffSpeed(Config::StaffType staffType, bool isSelf,
                                        bool isHelper) const {
  float value = staffType == Config::StaffType::Cashier
                    ? GetCostumeValue(BuffType::CasierMoveSpeed, BuffTarget::Cashier)
                    : GetCostumeValue(BuffType::ChefMoveSpeed, BuffTarget::Chef);
  value += GetCostumeValue(BuffType::AllStaffMoveSpeed, BuffTarget::AllStaff);
  // The player's own character takes costume bonuses and the helper takes helper bonuses; if both
  // flags are set, the player's apply.
  if (isSelf || isHelper) {
    value +=
        GetCostumeValue(isSelf ? Costume : Helper, BuffType::MyStaffMoveSpeed, BuffTarget::MyStaff);
  }
  return value;
}

float BuffSystem::GetValueForStaffProductionTime(Config::StaffType staffType, bool isSelf,
                                                 bool isHelper) const {
  float value = staffType == Config::StaffType::Cashier
                    ? GetCostumeValue(BuffType::CasierProductSpeed, BuffTarget::Cashier)
                    : GetCostumeValue(BuffType::ChefProductSpeed, BuffTarget::Chef);
  // Unlike the move speed, this starts from 1, so the same 20 and 10 percent give 1.3, and 1
  // without any buff.
  value += 1.0f + GetCostumeValue(BuffType::AllStaffProductSpeed, BuffTarget::AllStaff);
  if (isSelf || isHelper) {
    value += GetCostumeValue(isSelf ? Costume : Helper, BuffType::MyStaffProductSpeed,
                             BuffTarget::MyStaff);
  }
  return value;
}

// The target must be the stored one: an AllStaffMoveSpeed buff is found under AllStaff, even if it
// was added for MyStaff.
bool BuffSystem::HasBuff(BuffType type, BuffTarget target) const {
  for (const BuffPtr& buff : buffInfos) {
    if (buff->BuffType == type && buff->TargetType == target) {
      return true;
    }
  }
  return false;
}
