// The rapid-cat offer on the event floor: a tap opens the popup, one offer hires one cat, paid
// once, and the popup leaves with the offer.

#include <gtest/gtest.h>

#include "engine/ui/widgets/text.h"
#include "playerdata/records/event_data.h"
#include "ui/screens/event/event_screens_fixture.h"
#include "ui/screens/event/popup_rapid_cat.h"

namespace event_screens_testing {
namespace {

class RapidCat : public EventScreens {
 protected:
  void SetUp() override {
    EventScreens::SetUp();
    EnterEvent();
    // The first offer comes a while after the event stage starts.
    boot.Frames(static_cast<float>(Events().event_rapidcat_apeeartime) + 3.0f, 0.5f);
    Settle();
  }
  InGameRestaurantStage& Floor() {
    return *Root().InGameSystem().GetInGame<InGameRestaurant>()->GetStage();
  }
  PopupRapidCat* TapTheCat() {
    EXPECT_TRUE(Floor().OnClickEventStaff());
    Settle();
    return OpenNow<PopupRapidCat>();
  }
  std::size_t Hired() { return Progress().EventStaffs.size(); }
};

TEST_F(RapidCat, TheOfferTellsItsTermsAndAnAdHiresOneCatForAWhile) {
  ASSERT_TRUE(Events().EventStaffProperty.Value()) << "no offer came";
  PopupRapidCat* popup = TapTheCat();
  ASSERT_NE(popup, nullptr) << "the tap opened nothing";
  EXPECT_EQ(popup->StaffCountText->String(),
            "Speedy cats 0/" + std::to_string(Events().event_rapidcat_max_count));
  EXPECT_NE(popup->ActiveTimeText->String().find(
                std::to_string(Events().event_rapidcat_ad_activetime / 60)),
            std::string::npos);
  Tap(popup->AdsBtn.Get());
  Tap(popup->AdsBtn.Get());  // a second tap while the ad plays
  Tap(popup->BuyBtn.Get());  // and the other way, meanwhile
  boot.Frames(8.0f);
  Settle();
  ASSERT_EQ(Hired(), 1u) << "one offer, one cat";
  EXPECT_NE(Progress().EventStaffs.front().EndTime.Ticks(), 0) << "an ad hire ends";
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(Events().EventStaffProperty.Value());
}

TEST_F(RapidCat, APurchaseHiresOneCatForGood) {
  PopupRapidCat* popup = TapTheCat();
  ASSERT_NE(popup, nullptr);
  Tap(popup->BuyBtn.Get());
  Tap(popup->BuyBtn.Get());
  boot.Frames(3.0f);
  Settle();
  ASSERT_EQ(Hired(), 1u);
  EXPECT_EQ(Progress().EventStaffs.front().EndTime.Ticks(), 0) << "a bought cat stays";
  EXPECT_FALSE(popup->IsOpen());
}

TEST_F(RapidCat, ThePopupLeavesWhenTheOfferIsTakenElsewhere) {
  PopupRapidCat* popup = TapTheCat();
  ASSERT_NE(popup, nullptr);
  Floor().AddEventStaff(true);
  Settle();
  EXPECT_FALSE(popup->IsOpen());
  Tap(popup->AdsBtn.Get());
  boot.Frames(8.0f);
  EXPECT_EQ(Hired(), 1u) << "a closed offer hires nobody more";
}

}  // namespace
}  // namespace event_screens_testing
