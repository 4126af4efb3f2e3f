/*
 * Runs developer shortcuts that write straight into the player's data or drive the stage, tutorial
 * and event code, all reached through GameRoot::Instance(). Operations that take input parse the
 * shared text field before they touch any state. Money, gem and key amounts go through BigInteger,
 * and gems and keys are brought back into 32-bit range before they are stored; ids, grades, stages
 * and speeds go through ParseInt. The three key buttons share GetKey and differ only in the item
 * type. TutorialAllClear and GetAllCostume save on their own; the other operations make no save
 * call here.
 */
#include "core/root/cheat_window.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/root/game_root.h"
#include "engine/core/runtime.h"
#include "engine/math/big_integer.h"
#include "masterdata/costume_tables.h"
#include "masterdata/event_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/item_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_system.h"

namespace {

// The tutorial ids the game ships, "1" to "19".
constexpr int kTutorialCount = 19;
constexpr int kLowestCostumeGrade = 1;
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// A whole decimal integer that fits in 32 bits, nothing before or after it.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading space or plus sign. "12a" stops at the "a", so stop differs from
  // end, and "3000000000" reports an out-of-range error; both give nullopt, while "-5" parses.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

// Null until the data load has created the tables, so callers test the result before asking for a
// table.
const Varnholt::Tables* MasterData() {
  return Varnholt::Tables::Instance();
}

}  // namespace

void CheatWindow::SetMoney() {
  const auto amount = engine::BigInteger::Parse(inputField);
  if (!amount) {
    return;
  }
  // Cleared before the mode check, so a number entered while no mode is current is used up without
  // effect.
  inputField.clear();
  UserDataSystem& user = GameRoot::Instance()->UserData();
  if (user.CurMode == nullptr) {
    return;
  }
  auto& money = user.CurMode->Money();
  money.Set(money.Value() + *amount);
  // Added to what the HUD shows, which may still lag behind a reward in flight.
  user.HUDMoney.Set(user.HUDMoney.Value() + *amount);
}

void CheatWindow::SetCash() {
  const auto amount = engine::BigInteger::Parse(inputField);
  if (!amount) {
    return;
  }
  inputField.clear();
  UserDataSystem& user = GameRoot::Instance()->UserData();
  // Summed as a BigInteger because the 32-bit sum could overflow: 2,147,483,000 gems plus 1,000 is
  // 2,147,484,000, which the next test turns into 2,147,483,647.
  const engine::BigInteger sum = engine::BigInteger(user.Cash.Value()) + *amount;
  std::int32_t gems = 0;
  if (*amount > kIntMax || sum > kIntMax) {
    gems = kIntMax;
  } else if (sum < kIntMin) {
    // Gems are 32 bits; a sum below their range would wrap round to a fortune.
    gems = kIntMin;
  } else {
    // Both range tests have passed here, so ToInt64 holds a value and the cast loses nothing.
    gems = static_cast<std::int32_t>(*sum.ToInt64());
  }
  user.Cash.Set(gems);
  // The HUD takes the stored gems rather than adding the amount, so any lag it had behind the real
  // balance ends here.
  user.HUDCash.Set(user.Cash.Value());
}

void CheatWindow::StartTutorial() {
  const auto id = ParseInt(inputField);
  if (!id) {
    return;
  }
  GameRoot& root = *GameRoot::Instance();
  // Built from the parsed number, not from the typed text, so "007" becomes "7" and matches the
  // keys TutorialAllClear stores.
  const std::string key = std::to_string(*id);
  // Every copy goes: one left behind would still count the tutorial as done.
  std::vector<std::string>& done = root.UserData().Tutorial;
  done.erase(std::remove(done.begin(), done.end(), key), done.end());
  root.TutorialSystem().StartTutorial(key, false);
}

void CheatWindow::TutorialAllClear() {
  GameRoot& root = *GameRoot::Instance();
  UserDataSystem& user = root.UserData();
  // Ids are appended without looking for an earlier entry, so a second press stores them twice.
  // StartTutorial copes with that by erasing every match.
  for (int id = 1; id <= kTutorialCount; ++id) {
    user.Tutorial.push_back(std::to_string(id));
    user.Save(false);
  }
  root.UISystem().ScreenAction(true, Varnholt::UIBase::HUDType::All);
  root.UISystem().SetFloatingUIActiveAll(true);
}

void CheatWindow::GotoStage() {
  const auto stage = ParseInt(inputField);
  if (!stage) {
    return;
  }
  GameRoot& root = *GameRoot::Instance();
  // The jump is a routine that the root runs on after this call returns; the number is handed over
  // as typed.
  static_cast<void>(root.StartRoutine(root.InGameSystem().CheatGoToGameStage(*stage)));
}

void CheatWindow::GameSpeed() {
  const auto scale = ParseInt(inputField);
  if (!scale) {
    return;
  }
  // Whole factors only: "3" gives 3.0 and "0" gives 0.0, while "1.5" does not parse because
  // ParseInt rejects the dot.
  GetRuntime().SetTimeScale(static_cast<float>(*scale));
}

void CheatWindow::GetAllCostume() {
  const auto grade = ParseInt(inputField);
  if (!grade || *grade < kLowestCostumeGrade || *grade > CostumeData::kMaxGrade) {
    return;
  }
  const Varnholt::Tables* tables = MasterData();
  const auto* costumes = tables == nullptr ? nullptr : tables->GetTable<Varnholt::CostumeInfo>();
  if (costumes == nullptr) {
    return;
  }
  UserDataSystem& user = GameRoot::Instance()->UserData();
  // Numbered on from the highest owned id, so no new costume repeats an owned one's id.
  int base = 0;
  for (const auto& owned : user.CostumeData) {
    base = std::max(base, owned->Idx);
  }
  int n = 0;
  for (const auto& row : costumes->DataList()) {
    ++n;
    // With 40 as the highest owned id, the first table row becomes costume 41 and the second 42.
    // With no costumes owned, numbering starts at 1.
    user.CostumeData.Add(std::make_shared<CostumeData>(base + n, row.idx(), *grade, 1));
  }
  user.Save(false);
}

void CheatWindow::AllCostumeGradeUp() {
  UserDataSystem& user = GameRoot::Instance()->UserData();
  // A copy of the shared pointers, so the loop stays valid and each costume stays alive even if a
  // grade-up changes the player's collection.
  const std::vector<std::shared_ptr<CostumeData>> owned(user.CostumeData.begin(),
                                                        user.CostumeData.end());
  for (const auto& costume : owned) {
    costume->GradeUp();
  }
}

void CheatWindow::GetSilverKey() {
  GetKey(Config::ItemType::SilverKey);
}

void CheatWindow::GetGoldKey() {
  GetKey(Config::ItemType::GoldKey);
}

void CheatWindow::GetEventKey() {
  GetKey(Config::ItemType::EventKey);
}

void CheatWindow::GetKey(Config::ItemType key) {
  const auto amount = engine::BigInteger::Parse(inputField);
  if (!amount) {
    return;
  }
  inputField.clear();
  UserDataSystem& user = GameRoot::Instance()->UserData();
  const int keyIdx = static_cast<int>(key);
  // Stays 0 when the player has no record of this key yet.
  int current = 0;
  for (const auto& item : user.ItemData) {
    if (item->ItemIdx == keyIdx) {
      current = item->ItemCount;
      break;
    }
  }
  engine::BigInteger grant = *amount;
  if (*amount > kIntMax || engine::BigInteger(current) + *amount > kIntMax) {
    // Only the room that is left is granted: holding 2,147,483,640 keys and asking for 100 grants
    // 7.
    grant = engine::BigInteger(kIntMax - current);
  }
  user.SetReward(static_cast<int>(Config::RewardType::Item), keyIdx, grant, true);
}

void CheatWindow::GetCostume() {
  const std::string_view text = inputField;
  // Splits at the first comma: "12,3" gives row 12 and grade 3. "12,3,1" fails because the second
  // part "3,1" is no whole number, and "12, 3" fails on the space.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    return;
  }
  const auto costumeIdx = ParseInt(text.substr(0, comma));
  const auto grade = ParseInt(text.substr(comma + 1));
  if (!costumeIdx || !grade) {
    return;
  }
  GameRoot::Instance()->UserData().AddCostume(
      std::make_shared<CostumeData>(0, *costumeIdx, *grade, 1));
}

void CheatWindow::GotoSeasonal() {
  const auto themes = ParseInt(inputField);
  if (!themes) {
    return;
  }
  GameRoot& root = *GameRoot::Instance();
  // An event in play would lose its data under the player, so the operation works only from
  // outside event mode.
  if (root.CurGameType == GameType::Event) {
    return;
  }
  const Varnholt::Tables* tables = MasterData();
  const auto* maps = tables == nullptr ? nullptr : tables->GetTable<Varnholt::EventMap>();
  const auto* missions = tables == nullptr ? nullptr : tables->GetTable<Varnholt::EventMission>();
  if (maps != nullptr && missions != nullptr) {
    UserDataSystem& user = root.UserData();
    const auto& rows = maps->DataList();
    // Zero or a negative number selects no theme, yet the event is still ended and set up again
    // below. A number above the row count is cut to it by the min in the loop.
    const std::size_t take = *themes > 0 ? static_cast<std::size_t>(*themes) : 0;
    for (std::size_t i = 0; i < std::min(take, rows.size()); ++i) {
      const int theme = rows[i].theme();
      const auto& all = missions->DataList();
      const int count =
          static_cast<int>(std::count_if(all.begin(), all.end(), [theme](const auto& mission) {
            return mission.theme() == theme;
          }));
      // The record only goes up: with 5 missions in the theme, 3 cleared becomes 5, and a record
      // already at 5 or more is left alone.
      if (user.GetRecordValue(Config::RecordKeys::SeasonalMissionClear, theme) < count) {
        user.SetRecordValue(Config::RecordKeys::SeasonalMissionClear, count, theme);
      }
    }
  }
  // Runs after the records are raised, so the fresh Init starts from them. It also runs when the
  // event tables are absent.
  root.EventSystem().EndEvent();
  root.EventSystem().Init();
}
