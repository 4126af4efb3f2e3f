// The offline reward as the player meets it: opened by the booted game's UI service, paid by
// every way of closing it, once.

#include "ui/screens/offline/popup_offline_reward.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/time/time_system.h"
#include "core/utility.h"
#include "engine/time/date_time.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/records/ability_data.h"
#include "restaurant/flow/in_game_system.h"
#include "support/past_the_tutorials.h"
#include "systems/ability_system.h"
#include "ui/screens/booted_screen_fixture.h"

namespace {

using screens_testing::BootedScreenTest;

class OfflineRewardTest : public BootedScreenTest {
 protected:
  // Owns an ability at a level: 110 + 10 per level above the first for both offline ones.
  void OwnAbility(AbilitySystem::AbilityType type, int level) {
    auto record = std::make_shared<AbilityData>();
    record->Idx = static_cast<int>(type);
    record->Level = level;
    record->Create();
    User().AbilityData.Add(record);
  }
  PopupOfflineReward* OpenFor(int seconds) {
    return Open<PopupOfflineReward>([seconds](PopupOfflineReward* popup) { popup->Set(seconds); });
  }
  // The ad button, and the ad played to its end.
  void WatchAd(PopupOfflineReward& popup) {
    Tap(popup.DoubleBtn.Get());
    for (int i = 0; i < 60 && popup.IsOpen(); ++i) {
      boot.Frames(0.25f);
    }
  }
};

struct OfferCase {
  const char* name;
  int maxTime;
  int timeLevel;  // 0: the offline-time ability not owned
  int seconds;
  int shownMax;
  const char* timeFactor;  // empty: hidden
  const char* maxText;
  bool reddot;
};

// What the popup says: the maximum stretched by the ability, its factor, the time texts and the
// badge of a reached maximum.
TEST_F(OfflineRewardTest, TheOfferShowsTheTimeAgainstTheStretchedMaximum) {
  const OfferCase cases[] = {
      // Abilities once owned stay owned: the cases without one come first.
      {"no_ability_the_plain_maximum", 7200, 0, 7200, 7200, "", "2H 0M", true},
      {"ability_150_stretches_7200_to_10800", 7200, 5, 3600, 10800, "x1.5", "3H 0M", false},
      {"at_the_maximum_the_badge_shows", 7200, 5, 10800, 10800, "x1.5", "3H 0M", true},
      {"one_second_short_no_badge", 7200, 5, 10799, 10800, "x1.5", "3H 0M", false},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetDefine("offline_reward_max_time", c.maxTime);
    if (c.timeLevel > 0 && User().AbilityData.Empty()) {
      OwnAbility(AbilitySystem::AbilityType::OfflineTime, c.timeLevel);
    }
    PopupOfflineReward* popup = OpenFor(c.seconds);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->MaxTime(), c.shownMax);
    EXPECT_EQ(Shown(popup->AbilityTimeObj.Get()), c.timeFactor[0] != '\0');
    if (c.timeFactor[0] != '\0') {
      EXPECT_EQ(popup->AbilityTimeText->String(), c.timeFactor);
    }
    EXPECT_EQ(popup->MaxTimeText->String(), c.maxText);
    EXPECT_EQ(popup->TimeText->String(),
              Varnholt::Utility::GetTimeStringFormattingTwoDigit(c.seconds));
    EXPECT_FLOAT_EQ(popup->RewardTimeProgress->Value(),
                    static_cast<float>(c.seconds) / static_cast<float>(c.shownMax));
    EXPECT_EQ(Shown(popup->maxReddot.Get()), c.reddot);
    popup->Hide();
    Settle();
  }
}

struct PayCase {
  const char* name;
  int seconds;
  const char* earnings;  // empty: what the stage earns
  bool ad;
  int rewardLevel;  // 0: the offline-earnings ability not owned
  const char* paid;
};

// What closing pays: the shown amount, doubled by a watched ad, times the ability's factor; the
// next absence counts from the close, even when nothing was earned.
TEST_F(OfflineRewardTest, ClosingPaysTheShownAmountDoubledAndMultiplied) {
  const PayCase cases[] = {
      // Abilities once owned stay owned: the cases without one come first.
      {"plain_close_pays_what_is_shown", 600, "1001", false, 0, "1001"},
      {"zero_seconds_pays_nothing", 0, "", false, 0, "0"},
      {"ability_alone", 600, "1001", false, 5, "1501"},
      {"ad_and_ability_1001_gives_3003", 600, "1001", true, 5, "3003"},
  };
  Machines(1);
  for (const PayCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rewardLevel > 0 && User().AbilityData.Empty()) {
      OwnAbility(AbilitySystem::AbilityType::OfflineRewardValue, c.rewardLevel);
    }
    Mode().SetLastLoginTime(engine::DateTime(1));
    PopupOfflineReward* popup = OpenFor(c.seconds);
    ASSERT_NE(popup, nullptr);
    if (c.earnings[0] != '\0') {
      popup->RewardValue = engine::BigInteger::Parse(c.earnings).value();
      popup->RewardText->SetText(c.earnings);
    }
    EXPECT_EQ(popup->RewardText->String(), c.earnings[0] != '\0' ? c.earnings : "0");
    const engine::BigInteger before = Money();
    if (c.ad) {
      WatchAd(*popup);
    } else {
      Tap(popup->closeBtn.Get());
    }
    Settle();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(Money() - before, engine::BigInteger::Parse(c.paid).value());
    EXPECT_EQ(Mode().LastLoginTime().Ticks(), TimeSystem::GetCurTime().Ticks())
        << "the next absence counts from the close";
  }
  // The reward event goes out for the watched ad only, not for a plain close.
  const auto names = boot.EventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "m_offline_reward"), 1);
}

// However the player closes it, and however often, one offer pays once.
TEST_F(OfflineRewardTest, OneOfferPaysOnceHoweverOftenItIsClosed) {
  Machines(1);
  PopupOfflineReward* popup = OpenFor(1200);
  ASSERT_NE(popup, nullptr);
  const engine::BigInteger offer = popup->RewardValue;
  ASSERT_GT(offer, engine::BigInteger(0));
  const engine::BigInteger before = Money();
  Tap(popup->closeBtn.Get());
  Tap(popup->closeBtn.Get());
  popup->Hide();
  Screens().HandleBackKey();
  Tap(popup->DoubleBtn.Get());  // the ad button of a closing popup plays nothing
  Settle();
  EXPECT_EQ(Money() - before, offer);
  // Shown again without a new offer, it has nothing more to pay.
  Open<PopupOfflineReward>();
  Screens().HandleBackKey();
  Settle();
  EXPECT_EQ(Money() - before, offer);
}

// A second return while the first offer is on screen: the first one is paid, the second shown.
TEST_F(OfflineRewardTest, ASecondOfferWhileOpenPaysTheFirstOne) {
  Machines(1);
  PopupOfflineReward* popup = OpenFor(1200);
  ASSERT_NE(popup, nullptr);
  const engine::BigInteger first = popup->RewardValue;
  const engine::BigInteger before = Money();
  popup->Set(600);
  EXPECT_EQ(Money() - before, first) << "the first offer's money was dropped";
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->offlineTime, 600);
  const engine::BigInteger second = popup->RewardValue;
  Tap(popup->closeBtn.Get());
  Settle();
  EXPECT_EQ(Money() - before, first + second);
}

// A broken maximum of 0 shows a full gauge instead of dividing by it; a clock set back shows and
// pays nothing, never a negative amount.
TEST_F(OfflineRewardTest, NoMaximumAndABackwardClockPayNothingStrange) {
  Machines(1);
  SetDefine("offline_reward_max_time", 0);
  PopupOfflineReward* popup = OpenFor(100);
  ASSERT_NE(popup, nullptr);
  EXPECT_FLOAT_EQ(popup->RewardTimeProgress->Value(), 1.0f);
  popup->Hide();
  Settle();

  SetDefine("offline_reward_max_time", 7200);
  const engine::BigInteger before = Money();
  popup = OpenFor(-3600);
  EXPECT_EQ(popup->offlineTime, 0);
  EXPECT_EQ(popup->RewardValue, engine::BigInteger(0));
  popup->Hide();
  Settle();
  EXPECT_EQ(Money(), before);

  // Coming back before the time the game was left offers nothing at all.
  const engine::DateTime now = TimeSystem::GetCurTime();
  Mode().SetLastLoginTime(engine::DateTime(now.Ticks() + 3600 * engine::DateTime::kTicksPerSecond));
  EXPECT_EQ(InGameSystem::OfflineRewardSeconds(Root(), Mode(), now), std::nullopt);
}

// Coming back to the game after three hours: the popup offers the capped absence, and a second
// return while it is still up refreshes it and keeps the queue waiting for its close.
TEST_F(OfflineRewardTest, AReturnOffersTheCappedAbsenceAndASecondOneRefreshesIt) {
  Machines(1);
  Settle();
  Root().OnApplicationPause(true);
  boot.clock.AdvanceSeconds(3 * 3600);
  Root().OnApplicationPause(false);
  Settle();
  PopupOfflineReward* popup = Screens().GetUI<PopupOfflineReward>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->offlineTime, 7200);
  const engine::BigInteger first = popup->RewardValue;
  const engine::BigInteger before = Money();

  Root().OnApplicationPause(true);
  boot.clock.AdvanceSeconds(1800);
  Root().OnApplicationPause(false);
  Settle();
  EXPECT_EQ(Screens().GetUI<PopupOfflineReward>(), popup);
  EXPECT_EQ(popup->offlineTime, 1800);
  EXPECT_EQ(Money() - before, first);
  Tap(popup->closeBtn.Get());
  Settle();
  EXPECT_EQ(Money() - before, first + popup->RewardValue);
}

// Starting the game again after three hours: the start of play offers the capped absence in
// the popup, and closing it pays it.
TEST_F(OfflineRewardTest, AStartAfterAnAbsenceOffersItInTheStartOfPlay) {
  Machines(1);
  Root().UserData().Save(true);
  // Going to the background stamps the last login and saves at once; then the process ends.
  Root().OnApplicationPause(true);
  GameRoot::Destroy();
  boot.runtime.Tick(0.0f);
  boot.clock.SetUtcTicks(boot.clock.NowUtcTicks() + 3 * 3600 * engine::DateTime::kTicksPerSecond);
  TimeSystem::SetClock(&boot.clock);
  ASSERT_TRUE(boot.Boot());
  tutorial_testing::PastTheTutorials(Root());
  PopupOfflineReward* popup = nullptr;
  for (int i = 0; i < 600 && popup == nullptr; ++i) {
    Frames(1);
    popup = Screens().GetUI<PopupOfflineReward>();
  }
  ASSERT_NE(popup, nullptr) << "the start of play offered no offline reward";
  Settle();
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->offlineTime, 7200);
  const engine::BigInteger before = Money();
  const engine::BigInteger offer = popup->RewardValue;
  EXPECT_GT(offer, engine::BigInteger(0));
  Tap(popup->closeBtn.Get());
  Settle();
  EXPECT_EQ(Money() - before, offer);
}

}  // namespace
