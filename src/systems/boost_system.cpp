/*
 * Turns stored end times, the ad boost, tokens and a purchase into one income multiplier and a set
 * of observable timers. The end times live in the user data; the properties here are derived from
 * them and can be rebuilt at any moment. A method that moves an end time then calls
 * UpdateOneSeconds to refresh flags and remaining times, UpdateBoostValue to recompute the
 * multiplier, and finally requests a save. UpdateBoostValue reads multiRevenue, so
 * UpdateMultiRevenue has to run before it, as Init does.
 */
#include "systems/boost_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/log/log.h"
#include "engine/time/date_time.h"
#include "masterdata/define.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "platform/vh_parameter.h"
#include "playerdata/user_data_system.h"
#include "systems/ability_system.h"
#include "systems/shop_system.h"
#include "systems/timer_math.h"

namespace {

// The ShopEtc row naming the permanent double-revenue product.
constexpr int kMultiRevenueRow = 99999;

// The calendar date so many years later; 29 February falls back to the 28th in a common year.
engine::DateTime AddYears(engine::DateTime date, int years) {
  // The fraction of a second is carried past the calendar conversion and added back at the end.
  const std::int64_t subSecond = date.Ticks() % engine::DateTime::kTicksPerSecond;
  engine::CivilDateTime civil = date.ToCivil();
  civil.year += years;
  std::optional<engine::DateTime> moved = engine::DateTime::FromCivil(civil);
  if (!moved) {
    civil.day -= 1;
    moved = engine::DateTime::FromCivil(civil);
  }
  // If neither the date nor the day before it can be built, the latest representable time is used.
  return moved ? engine::DateTime(moved->Ticks() + subSecond) : engine::DateTime::Max();
}

const Varnholt::Tables* MasterData() {
  return Varnholt::Tables::Instance();
}

const Varnholt::ShopBoostData* BoostRow(int idx) {
  const Varnholt::Tables* tables = MasterData();
  const auto* boosts = tables ? tables->GetTable<Varnholt::ShopBoost>() : nullptr;
  return boosts ? boosts->GetData(idx) : nullptr;
}

float BoosterValueAbility(const GameRoot& root) {
  return root.AbilitySystem().GetAbilityBuffValue(AbilitySystem::AbilityType::BoosterValue);
}

}  // namespace

// With a tuning value of 200 and an ability value of 25.7, the points are cut to 25 and the factor
// is 2.25. It does not depend on whether a boost is running.
float BoostSystem::AdBoostFactor() const {
  const GameRoot* root = GameRoot::Instance();
  const float points = root ? std::trunc(BoosterValueAbility(*root)) : 0.0f;
  return (static_cast<float>(booster_increment_value_) + points) / 100.0f;
}

void BoostSystem::Init() {
  booster_increment_value_ = Varnholt::DefineValue("booster_ad_value").value_or(0);
  booster_click_increment_time_ = Varnholt::DefineValue("booster_ad_time").value_or(0);
  GameRoot* root = GameRoot::Instance();
  const Varnholt::Tables* tables = MasterData();
  const auto* boosts = tables ? tables->GetTable<Varnholt::ShopBoost>() : nullptr;
  if (root != nullptr && boosts != nullptr) {
    auto& tokens = root->UserData().BoostTokenData;
    for (const Varnholt::ShopBoostData& row : boosts->DataList()) {
      if (row.type() != kTokenType) {
        continue;
      }
      // Only missing tokens get a record, with an end time of 0, so running Init again keeps the
      // time left on those already held. BuffSystem::Create subscribes to these records and needs
      // them to exist by then.
      const bool present = std::any_of(tokens.begin(), tokens.end(), [&row](const auto& token) {
        return token->TokenIdx == row.idx();
      });
      if (!present) {
        tokens.Add(std::make_shared<::BoostTokenData>(row.idx(), 0));
      }
    }
  }
  UpdateOneSeconds();
  UpdateMultiRevenue();
  UpdateBoostValue();
  UpdateBoostIncreamentTime();
}

// All running factors multiply: a token of 150, an ad factor of 2 and a revenue of 2 give 1.5 * 2
// * 2 = 6, or 3 once the ad boost has ended.
void BoostSystem::UpdateBoostValue() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  const engine::DateTime now = TimeSystem::GetCurTime();
  float m = 1.0f;
  for (const auto& token : root->UserData().BoostTokenData) {
    // Tests the end time against the clock and not TokenBoostOn, so the result does not depend on
    // when the last tick ran.
    if (!(token->TokenEndtime > now)) {
      continue;
    }
    // A real division: 150 percent is x1.5. Integer division made 150 read x1 and anything
    // below 100 zero the income.
    if (const Varnholt::ShopBoostData* row = BoostRow(token->TokenIdx)) {
      m *= static_cast<float>(row->boost_multiple()) / 100.0f;
    }
  }
  const float adFactor = AdBoostFactor();
  const float revenue = static_cast<float>(multiRevenue.Value());
  if (root->UserData().BoostEndTime > now) {
    m = m * adFactor * revenue;
  } else {
    m *= revenue;
  }
  BoostIncreamentValue.Set(m);
  // The UI value is the ad factor alone and is published even when no boost runs, so it can show
  // what an ad would give.
  BoostIncreamentValueUI.Set(adFactor);
}

void BoostSystem::UpdateBoostIncreamentTime() {
  GameRoot* root = GameRoot::Instance();
  if (root != nullptr && root->ShopSystem().NoAds) {
    BoostIncreamentTime.Set(kEndless);
    return;
  }
  int t = booster_click_increment_time_;
  const float a =
      root ? root->AbilitySystem().GetAbilityBuffValue(AbilitySystem::AbilityType::BoosterTime)
           : 0.0f;
  // The ability is a percentage of the base length, not an addition: 150 on a base of 600 gives
  // 900. At 0 the base stays as it is.
  if (a > 0.0f) {
    t = static_cast<int>(a * static_cast<float>(t) / 100.0f);
  }
  BoostIncreamentTime.Set(t);
}

// A missing table or row counts as not bought. Only multiRevenue changes here;
// BoostIncreamentValue follows at the next UpdateBoostValue.
void BoostSystem::UpdateMultiRevenue() {
  GameRoot* root = GameRoot::Instance();
  const Varnholt::Tables* tables = MasterData();
  const auto* etc = tables ? tables->GetTable<Varnholt::ShopEtc>() : nullptr;
  const Varnholt::ShopEtcData* row = etc ? etc->GetData(kMultiRevenueRow) : nullptr;
  bool owned = false;
  if (root != nullptr && row != nullptr) {
    const auto& bought = root->UserData().BuyInappIds;
    owned = std::find(bought.begin(), bought.end(), row->product_id()) != bought.end();
  }
  multiRevenue.Set(owned ? 2 : 1);
}

void BoostSystem::UpdateOneSeconds() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  const engine::DateTime now = TimeSystem::GetCurTime();
  UserDataSystem& user = root->UserData();
  for (const auto& token : user.BoostTokenData) {
    // A token that was never started reads as off with -1 left, which keeps it apart from one that
    // has just reached 0.
    if (timer_math::IsUnset(token->TokenEndtime)) {
      token->TokenBoostOn.Set(false);
      token->RemainTimeProperty.Set(-1);
      continue;
    }
    token->RemainTimeProperty.Set(timer_math::SecondsBetween32(now, token->TokenEndtime));
    if (token->RemainTimeProperty.Value() < 0) {
      // The flag remembers the previous state, so the multiplier is recomputed once when the token
      // ends and not on every later tick. A token with exactly 0 seconds left is still on.
      if (token->TokenBoostOn.Value()) {
        token->TokenBoostOn.Set(false);
        UpdateBoostValue();
      }
    } else if (!token->TokenBoostOn.Value()) {
      // Turning on publishes only the flag; the methods that move an end time call
      // UpdateBoostValue themselves afterwards.
      token->TokenBoostOn.Set(true);
    }
  }
  if (timer_math::IsUnset(user.BoostEndTime)) {
    IsBoost.Set(false);
    RemainBoostTime.Set(-1);
    return;
  }
  // The ad boost follows the same steps as a token, with a single end time for the whole player.
  RemainBoostTime.Set(timer_math::SecondsBetween32(now, user.BoostEndTime));
  if (RemainBoostTime.Value() < 0) {
    if (IsBoost.Value()) {
      IsBoost.Set(false);
      UpdateBoostValue();
    }
  } else if (!IsBoost.Value()) {
    IsBoost.Set(true);
  }
}

void BoostSystem::AddEndTime() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  const engine::DateTime now = TimeSystem::GetCurTime();
  // The unset test comes first because an unset end time is no real moment to measure from. With
  // 100 left and a step of 600 the boost then has 700 left; an ended one gets 600.
  const bool running = !timer_math::IsUnset(user.BoostEndTime) &&
                       timer_math::SecondsBetween(now, user.BoostEndTime) >= 0;
  const engine::DateTime base = running ? user.BoostEndTime : now;
  user.BoostEndTime = timer_math::Later(base, BoostIncreamentTime.Value());
  // Has to come before the analytics event, which reports RemainBoostTime with the new time
  // included.
  UpdateOneSeconds();
  UpdateBoostValue();
  if (VhAnalyticsProp* analytics = root->PluginSystem().AnalyticsProp.get()) {
    const int stage = user.CurMode ? user.CurMode->GetStageData().StageIdx : 0;
    const int mission =
        root->CurGameType != GameType::Main ? user.userEventData.MissionOrderProperty.Value() : -1;
    analytics->AllEvent(
        IngameEventType::None, "m_booster_reward",
        VhParameterList{VhParameter("lv", stage), VhParameter("time", RemainBoostTime.Value()),
                        VhParameter("mission", mission)});
  }
  user.Save(false);
}

void BoostSystem::AddTookenEndTime(int tokenIdx) {
  GameRoot* root = GameRoot::Instance();
  const Varnholt::ShopBoostData* row = BoostRow(tokenIdx);
  if (root == nullptr || row == nullptr) {
    engine::Log().error("boost token {}: no such ShopBoost row", tokenIdx);
    return;
  }
  UserDataSystem& user = root->UserData();
  const engine::DateTime now = TimeSystem::GetCurTime();
  bool found = false;
  for (const auto& token : user.BoostTokenData) {
    if (token->TokenIdx != tokenIdx) {
      continue;
    }
    // An end time in the past is replaced by now, so the whole active time counts. One still ahead
    // is extended from where it stands.
    const engine::DateTime base = token->TokenEndtime < now ? now : token->TokenEndtime;
    token->TokenEndtime = timer_math::Later(base, row->active_time());
    found = true;
    break;
  }
  // Covers a player record without this token; the new record starts out already running.
  if (!found) {
    user.BoostTokenData.Add(std::make_shared<::BoostTokenData>(
        tokenIdx, timer_math::Later(now, row->active_time()).Ticks()));
  }
  UpdateOneSeconds();
  UpdateBoostValue();
  user.Save(false);
}

// Does nothing unless No-Ads is on. UpdateBoostIncreamentTime runs as well, so the length of one
// boost reads as kEndless.
void BoostSystem::SetInfiniteBoost() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || !root->ShopSystem().NoAds) {
    return;
  }
  UserDataSystem& user = root->UserData();
  user.BoostEndTime = AddYears(TimeSystem::GetCurTime(), kInfiniteBoostYears);
  UpdateOneSeconds();
  UpdateBoostValue();
  UpdateBoostIncreamentTime();
  user.Save(false);
}
