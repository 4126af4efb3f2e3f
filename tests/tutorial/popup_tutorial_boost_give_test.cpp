// The free boost at the end of a tutorial: what it shows of the offer, and its grant, once.

#include "tutorial/ui/popup_tutorial_boost_give.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/time/time_system.h"
#include "engine/time/date_time.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "masterdata/shop_tables.h"
#include "playerdata/records/boost_token_data.h"
#include "systems/boost_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/boost/popup_boost_toast.h"
#include "ui/screens/booted_screen_fixture.h"

namespace {

using screens_testing::BootedScreenTest;

// The division drops the remainder: 90 s is one minute with 30 s left over, shown as 1m, and 59 s
// gives 0m rather than being rounded up.
TEST(PopupTutorialBoostGive, TheDurationCountsWholeMinutes) {
  EXPECT_EQ(PopupTutorialBoostGive::DurationText(1800), "30m");
  EXPECT_EQ(PopupTutorialBoostGive::DurationText(90), "1m");
  EXPECT_EQ(PopupTutorialBoostGive::DurationText(59), "0m");
}

class BoostGift : public BootedScreenTest {
 protected:
  // The define holds the offer's row number in ShopBoost, which is also the TokenIdx of the
  // granted token. It is dereferenced unchecked, so the define must exist.
  int Token() { return *Varnholt::DefineValue(PopupTutorialBoostGive::kRewardKey); }
  int ActiveTime() {
    return Varnholt::Tables::Instance()
        ->GetTable<Varnholt::ShopBoost>()
        ->GetData(Token())
        ->active_time();
  }
  PopupTutorialBoostGive* Open() {
    // Init runs in the opening callback, and the 40 frames let the popup settle before it is
    // looked up by type.
    Screens().OpenUI<PopupTutorialBoostGive>([](PopupTutorialBoostGive* gift) { gift->Init(); });
    Frames(40);
    return Screens().GetUI<PopupTutorialBoostGive>();
  }
  // Seconds from now to the end of the player's token, or -1 without one.
  long long SecondsLeft() {
    for (const auto& token : User().BoostTokenData) {
      if (token->TokenIdx == Token()) {
        // Whole seconds, cut towards zero; a token that has already run out gives zero or a
        // negative number.
        return (token->TokenEndtime.Ticks() - TimeSystem::GetCurTime().Ticks()) /
               engine::DateTime::kTicksPerSecond;
      }
    }
    return -1;
  }
  // Counts every token of this offer, so that a repeated tap adding a second one would show.
  int Tokens() {
    int count = 0;
    for (const auto& token : User().BoostTokenData) {
      count += token->TokenIdx == Token() ? 1 : 0;
    }
    return count;
  }
};

TEST_F(BoostGift, ItShowsTheOfferAndGrantsItOnceHoweverOftenConfirmIsTapped) {
  PopupTutorialBoostGive* gift = Open();
  ASSERT_NE(gift, nullptr);
  const Varnholt::ShopBoostData* offer =
      Varnholt::Tables::Instance()->GetTable<Varnholt::ShopBoost>()->GetData(Token());
  EXPECT_EQ(gift->Time->String(), PopupTutorialBoostGive::DurationText(offer->active_time()));
  EXPECT_EQ(gift->Name->String(), UiTables::Text(offer->name()));
  EXPECT_EQ(gift->Price->String(), std::to_string(offer->price()));
  // A fresh player's token is not running.
  ASSERT_LE(SecondsLeft(), 0);

  // The taps keep coming while the popup closes. If each one granted, about three times
  // ActiveTime() would be left instead of one.
  for (int tap = 0; tap < 3; ++tap) {
    gift->confirmBtn->OnClick().Invoke();
    Frames(1);
  }
  Frames(30);
  EXPECT_EQ(Tokens(), 1);
  // The frames since the grant use up a little of the time, hence the tolerance of 2 s.
  EXPECT_NEAR(SecondsLeft(), ActiveTime(), 2);
  EXPECT_FALSE(gift->IsOpen());
  PopupBoostToast* toast = Screens().GetUI<PopupBoostToast>();
  ASSERT_NE(toast, nullptr);
  // The toast starts from nothing: the player had no such token.
  EXPECT_EQ(toast->NextRemainTime, ActiveTime());
}

TEST_F(BoostGift, ATokenStillRunningIsExtendedFromItsEnd) {
  // The grant gives the list a token to take, and its end is then replaced so that 600 s are left
  // whatever the offer's own length.
  Root().BoostSystem().AddTookenEndTime(Token());
  auto& token = **User().BoostTokenData.begin();
  token.TokenEndtime =
      engine::DateTime(TimeSystem::GetCurTime().Ticks() + 600 * engine::DateTime::kTicksPerSecond);
  Frames(70);  // the boost's second tick reads the time left
  ASSERT_NEAR(token.RemainTimeProperty.Value(), 600, 2);
  PopupTutorialBoostGive* gift = Open();
  ASSERT_NE(gift, nullptr);
  // Taken right before the tap, because the toast's total is expected to build on this displayed
  // value.
  const int before = token.RemainTimeProperty.Value();
  gift->confirmBtn->OnClick().Invoke();
  Frames(30);
  // Counting from now instead of from the old end would leave only ActiveTime() and lose the 600
  // s.
  EXPECT_NEAR(SecondsLeft(), 600 + ActiveTime(), 3);
  PopupBoostToast* toast = Screens().GetUI<PopupBoostToast>();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->NextRemainTime, before + ActiveTime());
}

}  // namespace
