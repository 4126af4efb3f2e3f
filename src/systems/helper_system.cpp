/*
 * Runs the cycle of inviting a temporary helper: a list is offered, one helper is chosen and stays
 * for a while, then a cooldown leads to a new list. The state is the pair InviteHelper and
 * ResetTime in the player's saved data. CreateHelper starts a stay, UpdateOneSeconds moves through
 * stay and cooldown, and ResetInvite draws the next list. Init loads the settings and catches up
 * on a stay that ran on while the game was closed, or waits for the feature to be unlocked.
 */
#include "systems/helper_system.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/general_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/timer_math.h"

namespace {

// InviteHelper values that are states, not Helper rows.
constexpr int kNotStarted = -1;
// A list is on offer and ResetTime is unset. During a cooldown the value is kNotStarted with
// ResetTime set; a positive value is the chosen helper's row while the stay runs.
constexpr int kListReady = -2;
constexpr int kHelperRow = static_cast<int>(Config::ContentsOpenType::helper);
// A helper's costume grade stays below the top grades.
constexpr int kMaxHelperGrade = 10;

const Varnholt::Tables* MasterData() {
  return Varnholt::Tables::Instance();
}

// An inclusive count range: a minimum above the maximum, or a negative end, keeps both.
void ReadRange(const char* lowKey, const char* highKey, int& low, int& high) {
  const std::optional<int> lowValue = Varnholt::DefineValue(lowKey);
  const std::optional<int> highValue = Varnholt::DefineValue(highKey);
  // If either key is missing, both bounds keep their earlier values, so a configured minimum is
  // not paired with a default maximum.
  if (!lowValue || !highValue) {
    return;
  }
  if (*lowValue < 0 || *lowValue > *highValue) {
    engine::Log().warn("\"{}\" {} and \"{}\" {} are not a range; keeping {}..{}", lowKey, *lowValue,
                       highKey, *highValue, low, high);
    return;
  }
  low = *lowValue;
  high = *highValue;
}

UserDataSystem* User() {
  GameRoot* root = GameRoot::Instance();
  return root ? &root->UserData() : nullptr;
}

}  // namespace

// The settings are read first because the offline catch-up and the list drawing below both use
// them. A missing value keeps the default already in its field.
void HelperSystem::Init() {
  ReadRange("tier1_min_count", "tier1_max_count", tier1_min_count, tier1_max_count);
  ReadRange("tier2_min_count", "tier2_max_count", tier2_min_count, tier2_max_count);
  ReadRange("tier3_min_count", "tier3_max_count", tier3_min_count, tier3_max_count);
  helped_reward_gem = Varnholt::DefineValue("helped_reward_gem").value_or(helped_reward_gem);
  ReadRange("helped_min_count", "helped_max_count", helped_min_count, helped_max_count);
  invite_appear_timer = Varnholt::DefinePeriodOr("invite_appear_timer", invite_appear_timer);
  invite_appear_cooltime =
      Varnholt::DefinePeriodOr("invite_appear_cooltime", invite_appear_cooltime);
  open_disposables.Clear();
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  if (!ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::helper)) {
    isOpened = false;
    SubscribeOpen();
    return;
  }
  isOpened = true;
  HelperData& helper = user->HelperData;
  // Only a running stay needs catching up here. A cooldown that ended while the game was closed is
  // picked up by the next UpdateOneSeconds.
  if (helper.InviteHelper > 0) {
    CalculateOfflineTime();
  }
  // No timer and no list means that the cycle has not begun for this player.
  if (timer_math::IsUnset(helper.ResetTime) && helper.InviteList.empty()) {
    Create();
  }
}

void HelperSystem::Create() {
  open_disposables.Clear();
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  isOpened = ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::helper);
  if (!isOpened) {
    SubscribeOpen();
    return;
  }
  const HelperData& helper = user->HelperData;
  // Guards a cycle in progress: calling Create during a stay, a cooldown or an open offer does not
  // draw a new list.
  if (helper.InviteHelper == kNotStarted && timer_math::IsUnset(helper.ResetTime)) {
    user->LastHelpedTime = TimeSystem::GetCurTime();
    ResetInvite();
  }
}

// Stores the state and saves at once. Callers change ResetTime before calling this, so that both
// halves of the state go into the same save.
void HelperSystem::SetInvite(int value) {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  // The field too: its mirror is bound only once a save has been loaded.
  user->HelperData.InviteHelper = value;
  user->HelperData.InviteHelperProperty.Set(value);
  user->Save(false);
}

// Both tests are needed: a cooldown also has a negative InviteHelper, and only its ResetTime tells
// it apart from an open offer.
bool HelperSystem::EnableInvite() const {
  const UserDataSystem* user = User();
  return user != nullptr && user->HelperData.InviteHelper < 0 &&
         timer_math::IsUnset(user->HelperData.ResetTime);
}

// Starts a stay with a helper from the offered list. Returns false and changes nothing if an
// invitation is running, a cooldown is active or the index was not offered.
bool HelperSystem::CreateHelper(int index) {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return false;
  }
  if (!EnableInvite()) {
    engine::Log().warn("helper {}: an invitation is running or cooling down; refused", index);
    return false;
  }
  const auto& offered = user->HelperData.InviteList;
  if (std::none_of(offered.begin(), offered.end(),
                   [index](const HelperInfoData& entry) { return entry.Index == index; })) {
    engine::Log().warn("helper {}: not on the offered list; refused", index);
    return false;
  }
  user->HelperData.ResetTime = TimeSystem::GetCurTime();
  // Shows the full stay straight away instead of the old value until the next one-second update.
  ResetTimeProperty.Set(invite_appear_timer);
  SetInvite(index);
  SpawnHelper();
  return true;
}

// Adds the helper to the restaurant floor as staff. Without a floor or a current mode it does
// nothing, and the invitation recorded by CreateHelper still runs.
void HelperSystem::SpawnHelper() {
  GameRoot* root = GameRoot::Instance();
  InGameRestaurant* floor = root ? root->InGameSystem().GetInGame<InGameRestaurant>() : nullptr;
  const UserDataSystem* user = User();
  if (floor == nullptr || user == nullptr || user->CurMode == nullptr) {
    return;
  }
  const Varnholt::Tables* tables = MasterData();
  const auto* stages = tables ? tables->GetTable<Varnholt::StageSet>() : nullptr;
  const Varnholt::StageSetData* stage =
      stages ? stages->GetData(user->CurMode->GetStageData().StageIdx) : nullptr;
  // A missing stage row counts as not a diner, so the helper becomes a chef.
  const bool diner =
      stage != nullptr && stage->type() == static_cast<int>(Config::StageType::Diner);
  floor->CreateStaff(diner ? Config::StaffType::Cashier : Config::StaffType::Chef, 0, -1, false,
                     false, true, {});
}

// An unset ResetTime means that no timer is running, so an open offer waits without a limit.
// Otherwise the sign of InviteHelper tells which period ResetTime started: negative for the
// cooldown, else the stay.
void HelperSystem::UpdateOneSeconds() {
  const UserDataSystem* user = User();
  if (!isOpened || user == nullptr || timer_math::IsUnset(user->HelperData.ResetTime)) {
    return;
  }
  const HelperData& helper = user->HelperData;
  const engine::DateTime now = TimeSystem::GetCurTime();
  if (helper.InviteHelper < 0) {
    const std::int64_t left =
        timer_math::RemainOfPeriod(helper.ResetTime, invite_appear_cooltime, now);
    ResetTimeProperty.Set(timer_math::Saturate32(left));
    if (left <= 0) {
      ResetInvite();
    }
    return;
  }
  // Clamped at 0 so that a late update shows no negative time and the equality test below still
  // catches the end.
  const std::int64_t left = std::max<std::int64_t>(
      0, timer_math::RemainOfPeriod(helper.ResetTime, invite_appear_timer, now));
  ResetTimeProperty.Set(timer_math::Saturate32(left));
  if (left == 0) {
    EndInvite();
  }
}

void HelperSystem::EndInvite() {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  // The end of the stay is the start of the cooldown, so the same field is reused as its starting
  // time.
  user->HelperData.ResetTime = TimeSystem::GetCurTime();
  SetInvite(kNotStarted);
}

// Opens a new offer. Clearing ResetTime stops the timer and, together with the negative state,
// makes EnableInvite true again.
void HelperSystem::ResetInvite() {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  CreateList();
  user->HelperData.ResetTime = engine::DateTime();
  SetInvite(kListReady);
}

// Replaces the offered list with random helpers from three tiers, dressed at grades and levels
// near the player's own. Without the helper table it returns early and the old list stays.
void HelperSystem::CreateList() {
  UserDataSystem* user = User();
  const Varnholt::Tables* tables = MasterData();
  const auto* helpers = tables ? tables->GetTable<Varnholt::Helper>() : nullptr;
  const auto* costumes = tables ? tables->GetTable<Varnholt::CostumeInfo>() : nullptr;
  if (user == nullptr || helpers == nullptr) {
    return;
  }
  auto& list = user->HelperData.InviteList;
  list.clear();
  engine::Random& random = engine::GameRandom();
  // The + 1 is there because the configured maximum is itself an allowed count.
  const std::array<int, 3> counts = {random.Range(tier1_min_count, tier1_max_count + 1),
                                     random.Range(tier2_min_count, tier2_max_count + 1),
                                     random.Range(tier3_min_count, tier3_max_count + 1)};
  std::array<std::vector<const Varnholt::HelperData*>, 3> byTier;
  for (const Varnholt::HelperData& row : helpers->DataList()) {
    if (row.tier() >= 1 && row.tier() <= 3) {
      byTier[static_cast<std::size_t>(row.tier() - 1)].push_back(&row);
    }
  }
  // Base grade and level per part (Hair, Body, Hand) from the player's equipped costumes.
  std::array<int, 3> baseGrade = {0, 0, 0};
  // A part with nothing equipped starts from grade 0 and level 1, and the clamps below bring the
  // results into the valid range.
  std::array<int, 3> baseLevel = {1, 1, 1};
  for (const int idx : user->EquipCostumes) {
    for (const auto& owned : user->CostumeData) {
      if (!owned || owned->Idx != idx) {
        continue;
      }
      const Varnholt::CostumeInfoData* info =
          costumes ? costumes->GetData(owned->CostumeIdx) : nullptr;
      if (info != nullptr && info->parts() >= 1 && info->parts() <= 3) {
        baseGrade[static_cast<std::size_t>(info->parts() - 1)] = owned->CostumeGrade;
        baseLevel[static_cast<std::size_t>(info->parts() - 1)] = owned->CostumeLevel;
      }
      break;
    }
  }
  std::array<std::vector<const Varnholt::HelperData*>, 3> picks;
  for (std::size_t tier = 0; tier < 3; ++tier) {
    // Shuffling a copy and taking its front picks rows without repeats. If the tier has fewer rows
    // than asked for, such as 2 rows for a count of 4, all of them are taken.
    std::vector<const Varnholt::HelperData*> pool = byTier[tier];
    random.Shuffle(std::span<const Varnholt::HelperData*>(pool));
    const std::size_t take =
        std::min(pool.size(), static_cast<std::size_t>(std::max(0, counts[tier])));
    picks[tier].assign(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(take));
  }
  // Counts down from 2 to 0, so tier 3 helpers come first in the list. Testing before the
  // decrement keeps the unsigned index from wrapping.
  for (std::size_t tier = 3; tier-- > 0;) {
    for (const Varnholt::HelperData* row : picks[tier]) {
      HelperInfoData entry;
      entry.Index = row->idx();
      const std::array<int, 3> parts = {row->costume_head(), row->costume_body(),
                                        row->costume_hand()};
      for (std::size_t part = 0; part < 3; ++part) {
        int grade =
            baseGrade[part] + random.Range(row->costume_grade_min(), row->costume_grade_max());
        // Keeps the sum within 1 to 10: a base of 9 with a roll of 3 becomes 10, and a base of 0
        // with a roll of 0 becomes 1. The level has a lower limit only.
        grade = std::clamp(grade, 1, kMaxHelperGrade);
        int level = baseLevel[part] + random.Range(row->costume_lv_min(), row->costume_lv_max());
        level = std::max(level, 1);
        entry.EquipCostumes.push_back(std::make_shared<CostumeData>(0, parts[part], grade, level));
      }
      list.push_back(std::move(entry));
    }
  }
  user->Save(false);
}

// Places the current time in the cycle that began with the invitation. Before the stay ends
// nothing changes; past the cooldown a new list is drawn; in between, the cooldown is already
// under way.
void HelperSystem::CalculateOfflineTime() {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  HelperData& helper = user->HelperData;
  const engine::DateTime now = TimeSystem::GetCurTime();
  const engine::DateTime stayEnd = timer_math::Later(helper.ResetTime, invite_appear_timer);
  const engine::DateTime cycleEnd = timer_math::Later(stayEnd, invite_appear_cooltime);
  if (now >= cycleEnd) {
    ResetInvite();
  } else if (now >= stayEnd) {
    // The cooldown is dated back to the end of the stay, not to the login. With a stay of 600
    // seconds and a cooldown of 1800, a return after 900 sets ResetTime to second 600 and leaves
    // 1500 to wait.
    helper.ResetTime = now.AddSeconds(-timer_math::SecondsBetween(stayEnd, now));
    SetInvite(kNotStarted);
  }
}

// Watches for the stage upgrade that unlocks helpers. It subscribes only on the stage where the
// unlock happens and only when an upgrade order is configured.
void HelperSystem::SubscribeOpen() {
  UserDataSystem* user = User();
  const Varnholt::Tables* tables = MasterData();
  const auto* open = tables ? tables->GetTable<Varnholt::ContentsOpen>() : nullptr;
  const Varnholt::ContentsOpenData* row = open ? open->GetData(kHelperRow) : nullptr;
  if (user == nullptr || user->CurMode == nullptr || row == nullptr ||
      user->CurMode->GetStageData().StageIdx != row->open_stage() ||
      row->open_upgrade_order() <= 0) {
    return;
  }
  const int order = row->open_upgrade_order();
  open_disposables.Add(user->CurMode->UpdatedData().ObserveAdd(
      [this, order](const engine::ListAddEvent<int>& event) {
        // Other purchases on the stage pass through here too; just the one with the unlocking
        // order opens the feature and draws the first list.
        if (event.value != order) {
          return;
        }
        isOpened = true;
        if (UserDataSystem* store = User()) {
          store->LastHelpedTime = TimeSystem::GetCurTime();
        }
        ResetInvite();
      }));
}
