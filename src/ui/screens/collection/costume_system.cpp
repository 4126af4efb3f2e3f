/*
 * Turns the master data tables and the player's costume list into grade labels, level prices,
 * merge results and worn bonuses. Small lookups at the top hide absent tables and rows behind
 * null, 0 or -1, and the rules above them build on those values. Level prices feed the running
 * total that both a merge and a level reset pay back, while one recipe check serves the merge hint
 * and the merge itself. The actions test their conditions first and change the player afterwards.
 * Two ids run through the code: CostumeIdx names a row of the costume table, while Idx, also held
 * in EquipCostumes, names one owned costume.
 */
#include "ui/screens/collection/costume_system.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "engine/log/log.h"
#include "masterdata/costume_tables.h"
#include "masterdata/derived/costume_upgrade_extention.h"
#include "masterdata/tables.h"
#include "platform/analytics_catalogue.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/buff_system.h"

namespace {

using Varnholt::Tables;

// NamedGrade keeps the last entry that is not above the grade, so this list has to stay in
// ascending order.
constexpr std::array<Config::CostumeGrade, 6> kNamedGrades{
    Config::CostumeGrade::Common, Config::CostumeGrade::UnCommon,  Config::CostumeGrade::Rare,
    Config::CostumeGrade::Epic,   Config::CostumeGrade::Legendary, Config::CostumeGrade::Mystic};

// Null covers both an absent table and an absent row, so callers test once.
const Varnholt::CostumeInfoData* InfoOf(const Tables& tables, int costumeIdx) {
  const auto* infos = tables.GetTable<Varnholt::CostumeInfo>();
  return infos != nullptr ? infos->GetData(costumeIdx) : nullptr;
}

// Returns 0 for a costume without a row. Fits refuses that 0, otherwise two unknown costumes would
// pass as the same part.
int PartsOf(const Tables& tables, int costumeIdx) {
  const Varnholt::CostumeInfoData* info = InfoOf(tables, costumeIdx);
  return info != nullptr ? info->parts() : 0;
}

const Varnholt::CostumeUpgradeAlreadyData* LevelData(const Tables& tables, int grade, int level) {
  const auto* upgrades = tables.GetTable<Varnholt::CostumeUpgrade>();
  return upgrades != nullptr
             ? Varnholt::CostumeUpgradeExtention::GetUpgradeData(*upgrades, grade, level)
             : nullptr;
}

// Takes the owned id, not the CostumeIdx of the table row.
bool IsWorn(const UserDataSystem& user, int idx) {
  return std::find(user.EquipCostumes.begin(), user.EquipCostumes.end(), idx) !=
         user.EquipCostumes.end();
}

int StageIdx(const UserDataSystem& user) {
  return user.CurMode != nullptr ? user.CurMode->GetStageData().StageIdx : 0;
}

// Drops the event quietly when there is no GameRoot or analytics object, so the rules above can
// run without either.
void Send(const AnalyticsEvent& event) {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  if (VhAnalyticsProp* analytics = root->PluginSystem().AnalyticsProp.get()) {
    analytics->AllEvent(IngameEventType::None, event.name, event.args);
  }
}

// A payment is a reward of minus the price. The result tells LevelUp whether it may go on to raise
// the level.
bool PayGems(UserDataSystem& user, long long gems) {
  return user.SetReward(static_cast<int>(Config::RewardType::Currency),
                        static_cast<int>(Config::CurrencyID::Cash),
                        engine::BigInteger(static_cast<std::int64_t>(-gems)), true);
}

}  // namespace

void CostumeSystem::Init() {}

void CostumeSystem::EquipCostume(int, int) {}

// ---- grades ----

Config::CostumeGrade CostumeSystem::NamedGrade(int grade) {
  // Starting from Common gives grades below the first entry a name too.
  Config::CostumeGrade named = Config::CostumeGrade::Common;
  for (const Config::CostumeGrade candidate : kNamedGrades) {
    if (static_cast<int>(candidate) <= grade) {
      named = candidate;
    }
  }
  return named;
}

int CostumeSystem::StarCount(int grade) {
  const Config::CostumeGrade named = NamedGrade(grade);
  if (named != Config::CostumeGrade::Epic && named != Config::CostumeGrade::Legendary) {
    return 0;
  }
  // NamedGrade never returns Epic or Legendary for a grade below it, so the difference cannot be
  // negative. Two grades above Epic, while still named Epic, gives 2 stars; the cap of 3 keeps
  // FrameIndex within its three frames.
  return std::min(grade - static_cast<int>(named), 3);
}

int CostumeSystem::FrameIndex(int grade) {
  // One star gives frame 0 and three stars give frame 2; no star falls out as -1 without a test of
  // its own.
  return StarCount(grade) - 1;
}

std::string CostumeSystem::GradeColorKey(int grade) {
  return "CostumeBg_" + Config::EnumName(NamedGrade(grade));
}

std::string CostumeSystem::GradeNameKey(int grade) {
  return "str_grade" + std::to_string(grade);
}

// ---- the level curve ----

int CostumeSystem::BuffValue(const Tables& tables, int grade, int level) {
  const auto* entry = LevelData(tables, grade, level);
  return entry != nullptr ? entry->BuffValue : 0;
}

// A missing entry is -1 rather than 0 so that it differs from a free step: LevelUp refuses it, and
// SpentOnLevels counts it as nothing.
int CostumeSystem::LevelPrice(const Tables& tables, int grade, int level) {
  const auto* entry = LevelData(tables, grade, level);
  return entry != nullptr ? entry->UpgradePrice : -1;
}

// With a result of 0, LevelUp answers AtMax for a grade that has no row, before it looks for a
// price.
int CostumeSystem::MaxLevel(const Tables& tables, int grade) {
  const auto* upgrades = tables.GetTable<Varnholt::CostumeUpgrade>();
  const Varnholt::CostumeUpgradeData* row =
      upgrades != nullptr ? upgrades->GetData(grade) : nullptr;
  return row != nullptr ? row->max_level() : 0;
}

long long CostumeSystem::SpentOnLevels(const Tables& tables, int grade, int level) {
  long long spent = 0;
  // The price stored at l pays for the step from l to l + 1, so the loop stops short of level:
  // level 4 sums the prices at 1, 2 and 3, and level 1 sums nothing. Every step is priced on the
  // curve of the grade passed in.
  for (int l = 1; l < level; ++l) {
    // Without the clamp, a missing entry's -1 would take a gem off the refund.
    spent += std::max(LevelPrice(tables, grade, l), 0);
  }
  return spent;
}

std::string CostumeSystem::BonusText(long long percent) {
  return "+" + ProjectUtility::GetThousandCommaText(percent) + "%";
}

// ---- merging ----

std::optional<CostumeSystem::MergeRecipe> CostumeSystem::Recipe(const Tables& tables, int grade) {
  if (grade < 1 || grade >= CostumeData::kMaxGrade) {
    return std::nullopt;
  }
  const auto* merges = tables.GetTable<Varnholt::CostumeMerge>();
  const Varnholt::CostumeMergeData* row = merges != nullptr ? merges->GetData(grade) : nullptr;
  if (row == nullptr) {
    return std::nullopt;
  }
  if (row->costume_count() < 1 || row->costume_count() > kMergeIngredientSlots) {
    engine::Log().error("CostumeMerge step {} asks for {} ingredients; the merge holds 1 to {}",
                        grade, row->costume_count(), kMergeIngredientSlots);
    return std::nullopt;
  }
  // The type is folded to 1 or 2 here, so Fits needs to test for 1 alone.
  return MergeRecipe{row->ingredient_costume_type() == 1 ? 1 : 2, row->costume_type_grade(),
                     row->costume_count()};
}

// Does not rule out the target itself, which can meet its own recipe. CanMerge skips it by Idx,
// and ApplyMerge refuses a costume listed twice.
bool CostumeSystem::Fits(const Tables& tables, const MergeRecipe& recipe, const CostumeData& target,
                         const CostumeData& candidate) {
  if (candidate.CostumeGrade != recipe.ingredientGrade) {
    return false;
  }
  if (recipe.ingredientType == 1) {
    return candidate.CostumeIdx == target.CostumeIdx;
  }
  const int parts = PartsOf(tables, target.CostumeIdx);
  return parts != 0 && PartsOf(tables, candidate.CostumeIdx) == parts;
}

bool CostumeSystem::CanMerge(const UserDataSystem& user, const Tables& tables,
                             const CostumeData& costume) {
  const std::optional<MergeRecipe> recipe = Recipe(tables, costume.CostumeGrade);
  if (!recipe) {
    return false;
  }
  // Worn costumes count as ingredients too, because ApplyMerge takes them off before removing
  // them.
  int fitting = 0;
  for (const auto& owned : user.CostumeData) {
    if (owned && owned->Idx != costume.Idx && Fits(tables, *recipe, costume, *owned)) {
      ++fitting;
    }
  }
  return fitting >= recipe->count;
}

// ApplyMerge passes the target along with the ingredients, so gems spent on the target's levels
// are part of the sum. Null entries add nothing.
long long CostumeSystem::MergeRefund(const Tables& tables,
                                     const std::vector<std::shared_ptr<CostumeData>>& chosen) {
  long long refund = 0;
  for (const auto& costume : chosen) {
    if (costume) {
      refund += SpentOnLevels(tables, costume->CostumeGrade, costume->CostumeLevel);
    }
  }
  return refund;
}

std::optional<long long> CostumeSystem::ApplyMerge(UserDataSystem& user, const Tables& tables,
                                                   const std::vector<int>& selection) {
  if (selection.empty()) {
    return std::nullopt;
  }
  // Holds shared ownership, so the ingredients stay valid here after they leave the player's list
  // below.
  std::vector<std::shared_ptr<CostumeData>> chosen;
  for (const int idx : selection) {
    std::shared_ptr<CostumeData> costume = user.FindOwnedCostume(idx);
    // Found costumes are compared by pointer. Without this test, one costume named twice could
    // fill two ingredient places.
    const bool repeated = std::find(chosen.begin(), chosen.end(), costume) != chosen.end();
    if (!costume || repeated) {
      return std::nullopt;
    }
    chosen.push_back(std::move(costume));
  }
  const std::shared_ptr<CostumeData>& target = chosen.front();
  const std::optional<MergeRecipe> recipe = Recipe(tables, target->CostumeGrade);
  // The selection includes the target: a recipe with a count of 2 needs exactly 3 entries, and
  // extra ones are refused as well as missing ones.
  if (!recipe || static_cast<int>(chosen.size()) != recipe->count + 1) {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < chosen.size(); ++i) {
    if (!Fits(tables, *recipe, *target, *chosen[i])) {
      return std::nullopt;
    }
  }
  // Worked out before GradeUp, because the target's grade picks the price curve its levels were
  // paid on.
  const long long refund = MergeRefund(tables, chosen);
  user.SetReward(static_cast<int>(Config::RewardType::Currency),
                 static_cast<int>(Config::CurrencyID::Cash),
                 engine::BigInteger(static_cast<std::int64_t>(refund)), true);
  target->GradeUp();
  // Sent after GradeUp, so the event carries the grade reached rather than the one left.
  Send(analytics_catalogue::CostumeComposeComplete(StageIdx(user), target->CostumeIdx,
                                                   target->CostumeGrade));
  for (std::size_t i = 1; i < chosen.size(); ++i) {
    const int idx = chosen[i]->Idx;
    // Taken off while still owned, so the worn list does not keep an id that FindOwnedCostume can
    // no longer resolve.
    if (IsWorn(user, idx)) {
      user.UnEquipCostume(idx);
    }
    for (std::size_t k = 0; k < user.CostumeData.Count(); ++k) {
      if (user.CostumeData[k] == chosen[i]) {
        user.CostumeData.RemoveAt(k);
        // Removal shifts the later entries, so the search ends here and starts again from 0 for
        // the next ingredient.
        break;
      }
    }
  }
  user.Save(false);
  return refund;
}

// ---- levels ----

CostumeSystem::LevelUpResult CostumeSystem::LevelUp(UserDataSystem& user, const Tables& tables,
                                                    int idx) {
  const std::shared_ptr<CostumeData> costume = user.FindOwnedCostume(idx);
  if (!costume) {
    return LevelUpResult::Missing;
  }
  if (costume->CostumeLevel >= MaxLevel(tables, costume->CostumeGrade)) {
    return LevelUpResult::AtMax;
  }
  const int price = LevelPrice(tables, costume->CostumeGrade, costume->CostumeLevel);
  // Must come before the gem test: a price of -1 would pass there as affordable, and paying it
  // would add a gem.
  if (price < 0) {
    return LevelUpResult::AtMax;
  }
  if (user.Cash.Value() < price) {
    return LevelUpResult::ShortOfGems;
  }
  ProjectUtility::ConsumeCashLog(
      price, static_cast<int>(VhAnalyticsProp::LogCostCashType::CostumeLevelUp));
  // The level rises only once the payment has gone through; a refused one is reported like a short
  // balance.
  if (!PayGems(user, price)) {
    return LevelUpResult::ShortOfGems;
  }
  costume->LevelUp();
  // The event pairs the new level with the price just paid, which was read at the old level.
  Send(analytics_catalogue::CostumeLevelUp(costume->CostumeIdx, costume->CostumeLevel,
                                           costume->CostumeGrade, price, StageIdx(user)));
  return LevelUpResult::Done;
}

std::optional<long long> CostumeSystem::ResetLevel(UserDataSystem& user, const Tables& tables,
                                                   int idx) {
  const std::shared_ptr<CostumeData> costume = user.FindOwnedCostume(idx);
  if (!costume || costume->CostumeLevel <= 1) {
    return std::nullopt;
  }
  // The refund and the event both need the level as it was, so they come before ResetLevel. From
  // level 3, the prices at 1 and 2 come back.
  const long long refund = SpentOnLevels(tables, costume->CostumeGrade, costume->CostumeLevel);
  Send(analytics_catalogue::CostumeLevelReset(StageIdx(user), costume->CostumeIdx,
                                              costume->CostumeLevel, costume->CostumeGrade));
  // The HUD's copy follows when the gem flight lands.
  user.SetReward(static_cast<int>(Config::RewardType::Currency),
                 static_cast<int>(Config::CurrencyID::Cash),
                 engine::BigInteger(static_cast<std::int64_t>(refund)), false);
  costume->ResetLevel();
  return refund;
}

// ---- worn costumes ----

int CostumeSystem::WornInPart(const UserDataSystem& user, const Tables& tables, int parts) {
  // Ids without an owned costume are skipped, so a result other than -1 can be looked up again and
  // found; Recommended relies on that.
  int worn = -1;
  for (const int idx : user.EquipCostumes) {
    const std::shared_ptr<CostumeData> costume = user.FindOwnedCostume(idx);
    if (costume && PartsOf(tables, costume->CostumeIdx) == parts) {
      worn = idx;
    }
  }
  return worn;
}

long long CostumeSystem::TotalBuff(const UserDataSystem& user, const Tables& tables) {
  // Bonuses add up rather than multiply: worn costumes of 10 and 15 percent give 25.
  long long total = 0;
  for (const int idx : user.EquipCostumes) {
    if (const std::shared_ptr<CostumeData> costume = user.FindOwnedCostume(idx)) {
      total += BuffValue(tables, costume->CostumeGrade, costume->CostumeLevel);
    }
  }
  return total;
}

bool CostumeSystem::Recommended(const UserDataSystem& user, const Tables& tables,
                                const CostumeData& costume) {
  const int wornIdx = WornInPart(user, tables, PartsOf(tables, costume.CostumeIdx));
  if (wornIdx < 0) {
    return true;
  }
  const std::shared_ptr<CostumeData> worn = user.FindOwnedCostume(wornIdx);
  // Grade decides before level, so a grade 4 costume at level 1 is preferred to a worn grade 3 one
  // at level 20. Both comparisons are strict, so an equal costume, or the worn one itself, gets no
  // mark.
  if (worn->CostumeGrade != costume.CostumeGrade) {
    return worn->CostumeGrade < costume.CostumeGrade;
  }
  return worn->CostumeLevel < costume.CostumeLevel;
}

std::vector<CostumeSystem::AbilityRow> CostumeSystem::OpenAbilities(const UserDataSystem& user,
                                                                    const Tables& tables) {
  std::vector<AbilityRow> rows;
  // Rows merge when both grade and type agree: values 5 and 7 of one type opened at grade 3 become
  // 12, while the same type opened at grade 4 keeps its own row. The second base bonus is left
  // unmerged because its row points to one costume through targetIdx.
  const auto add = [&rows](int grade, int type, int value, int idx) {
    if (type != BuffSystem::kSecondBaseBonusCode) {
      for (AbilityRow& row : rows) {
        if (row.grade == grade && row.type == type) {
          row.value += value;
          return;
        }
      }
    }
    rows.push_back({grade, type, value, type == BuffSystem::kSecondBaseBonusCode ? idx : -1});
  };
  for (const int idx : user.EquipCostumes) {
    const std::shared_ptr<CostumeData> costume = user.FindOwnedCostume(idx);
    const Varnholt::CostumeInfoData* info = costume ? InfoOf(tables, costume->CostumeIdx) : nullptr;
    if (info == nullptr) {
      continue;
    }
    const std::array<std::pair<int, int>, 4> abilities{
        std::pair{info->special_ability1_type(), info->special_ability1_value()},
        std::pair{info->special_ability2_type(), info->special_ability2_value()},
        std::pair{info->special_ability3_type(), info->special_ability3_value()},
        std::pair{info->special_ability4_type(), info->special_ability4_value()}};
    // The index k ties an ability to its opening grade, so both arrays must keep the same order. A
    // grade 7 costume passes 3, 4 and 7 and adds three abilities; the fourth waits for 11.
    for (std::size_t k = 0; k < abilities.size(); ++k) {
      if (costume->CostumeGrade >= kAbilityOpenGrades[k]) {
        add(kAbilityOpenGrades[k], abilities[k].first, abilities[k].second, idx);
      }
    }
  }
  // The stable sort keeps rows of the same opening grade in the order they were first added, which
  // follows the worn list.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const AbilityRow& a, const AbilityRow& b) { return a.grade > b.grade; });
  return rows;
}
