// The boost toast: what it says of the token, its time turning into the extended one, and its
// end by itself running the opener's close action.

#include "ui/screens/boost/popup_boost_toast.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/widgets/text.h"
#include "masterdata/shop_tables.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/booted_screen_fixture.h"

namespace {

using screens_testing::BootedScreenTest;

struct TokenCase {
  const char* name;
  int token;
  int remain;
  const char* before;
  const char* after;
  const char* multiple;
};

TEST_F(BootedScreenTest, TheBoostToastShowsTheTokenAndItsExtendedTime) {
  const auto* boosts = Varnholt::Tables::Instance()->GetTable<Varnholt::ShopBoost>();
  ASSERT_EQ(boosts->GetData(1)->active_time(), 1800);
  ASSERT_EQ(boosts->GetData(2)->active_time(), 3600);
  const TokenCase cases[] = {
      {"not_running_starts_from_nothing", 1, 0, "0m 00s", "30M", "2"},
      {"running_100_s_goes_to_1900_s", 1, 100, "1M 40S", "31M 40S", "2"},
      {"three_times_token", 2, 3700, "1H 1M", "2H 1M", "3"},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    int closed = 0;
    PopupBoostToast* toast = nullptr;
    Screens().OpenUI<PopupBoostToast>(
        [&c](PopupBoostToast* shown) { shown->ShowUseToken(c.token, c.remain); },
        [&closed] { ++closed; }, true, -1);
    Frames(3);
    toast = Screens().GetUI<PopupBoostToast>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->RemainTime->String(), c.before);
    EXPECT_EQ(toast->title->String(), UiTables::Text(boosts->GetData(c.token)->name()) + "!");
    EXPECT_EQ(toast->desc->String().find(c.multiple) != std::string::npos, true)
        << toast->desc->String();
    EXPECT_EQ(toast->NextRemainTime, c.remain + boosts->GetData(c.token)->active_time());
    Frames(90);  // at rest, and the time has turned
    EXPECT_EQ(toast->RemainTime->String(), c.after);
    EXPECT_TRUE(toast->IsOpen());
    Frames(300);  // the toast has run into its hide by itself
    EXPECT_FALSE(toast->IsOpen());
    EXPECT_EQ(closed, 1) << "the opener's close action runs once when the toast ends";
  }
}

}  // namespace
