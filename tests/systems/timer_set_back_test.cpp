#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "economy_fixture.h"
#include "playerdata/records/shop_data.h"
#include "systems/event_system.h"
#include "systems/shop_system.h"

namespace {

using economy_testing::EconomyTest;

// A clock set back while the game runs (a wrong network time) stops every timer where it
// stood: no remaining time grows and no cooldown runs longer, whichever system keeps it.
class TimerSetBackTest : public EconomyTest {};

// The buff's own index for the timed test buff.
constexpr int kTimedBuffIdx = 9001;
constexpr int kBuffSeconds = 600;

TEST_F(TimerSetBackTest, EveryTimerStandsStillWhileTheClockIsBehind) {
  struct Case {
    const char* name;
    std::function<void(EconomyTest&)> start;
    std::function<int(EconomyTest&)> remaining;
  };
  const auto timedBuff = [](EconomyTest& t) -> int {
    for (const auto& buff : t.Buffs().BuffList()) {
      if (buff->BuffIdx == kTimedBuffIdx) {
        return buff->RemainTime.Value();
      }
    }
    ADD_FAILURE() << "the timed buff is gone";
    return 0;
  };
  const Case cases[] = {
      {"a timed buff",
       [](EconomyTest& t) {
         t.Buffs().AddBuff(BuffSystem::BuffType::CustomerSpeed, kTimedBuffIdx, 120.0f,
                           BuffSystem::BuffTarget::SlotGroupAll, -1, kBuffSeconds);
       },
       timedBuff},
      {"the ad suitcase's cooldown",
       [](EconomyTest& t) { t.Root().ShopSystem().SetAdsViewTime(t.Now()); },
       [](EconomyTest& t) {
         t.Root().ShopSystem().Update(0.0f);
         return t.User().ShopData.ADRemainTimeProperty.Value();
       }},
      {"the event's time left",
       [](EconomyTest& t) { ASSERT_GT(t.Root().EventSystem().CurOpenedEventIdx.Value(), 0); },
       [](EconomyTest& t) { return t.Root().EventSystem().EventTimeProperty.Value(); }},
      {"the boost", [](EconomyTest& t) { t.Boost().AddEndTime(); },
       [](EconomyTest& t) { return t.Boost().RemainBoostTime.Value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.start(*this);
    Tick(10);
    const int before = c.remaining(*this);
    SetBack(3600);
    Tick(3);
    EXPECT_EQ(c.remaining(*this), before);
    // Once the clock has caught up again the timer runs on from where it stood.
    Advance(3600 - 3);
    Tick(2);
    EXPECT_EQ(c.remaining(*this), before - 2);
  }
}

// The ad suitcase's cooldown counted from a stamp centuries away stays within the 32-bit count
// the screens read, on the side it lies: long over, or the full cooldown still to wait.
TEST_F(TimerSetBackTest, TheAdSuitcaseCooldownSaturatesInsteadOfWrapping) {
  ShopSystem& shop = Root().ShopSystem();
  UserDataSystem& user = User();
  user.ShopData.AdCreateTime = engine::DateTime(1);
  shop.Update(0.0f);
  EXPECT_EQ(user.ShopData.ADRemainTimeProperty.Value(), std::numeric_limits<int>::min());
  user.ShopData.AdCreateTime = engine::DateTime::Max();
  shop.Update(0.0f);
  EXPECT_EQ(user.ShopData.ADRemainTimeProperty.Value(), shop.shop_ad_suitcase_cooltime);
}

}  // namespace
