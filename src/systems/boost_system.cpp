#include "systems/boost_system.h"

#include <cstdint>
#include <optional>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/time/date_time.h"
#include "playerdata/user_data_system.h"
#include "systems/shop_system.h"

namespace {

// The calendar date so many years later; 29 February falls back to the 28th in a common year.
engine::DateTime AddYears(engine::DateTime date, int years) {
  const std::int64_t subSecond = date.Ticks() % engine::DateTime::kTicksPerSecond;
  engine::CivilDateTime civil = date.ToCivil();
  civil.year += years;
  std::optional<engine::DateTime> moved = engine::DateTime::FromCivil(civil);
  if (!moved) {
    civil.day -= 1;
    moved = engine::DateTime::FromCivil(civil);
  }
  return moved ? engine::DateTime(moved->Ticks() + subSecond) : engine::DateTime::Max();
}

}  // namespace

void BoostSystem::Init() {}

void BoostSystem::UpdateOneSeconds() {}

void BoostSystem::SetInfiniteBoost() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || !root->ShopSystem().NoAds) {
    return;
  }
  UserDataSystem& user = root->UserData();
  user.BoostEndTime = AddYears(::TimeSystem::GetCurTime(), kInfiniteBoostYears);
  user.Save(false);
}
