// The event map, the mission pass and the rapid-cat offer as the window draws them.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/screens/event/event_screens_fixture.h"
#include "ui/screens/event/popup_rapid_cat.h"

namespace event_screens_testing {
namespace {

using EventShots = EventScreens;

TEST_F(EventShots, TheMapShowsEveryThemeWithTheCurrentOneOpen) {
  PageEventMap* map = OpenScreen<PageEventMap>();
  ASSERT_NE(map, nullptr);
  // The picture is taken only after the screen has settled, so that no opening animation moves the
  // texts while they are measured.
  Settle();
  const screentest::Picture shot = Shoot("event_map");
  ASSERT_TRUE(shot.Loaded());
  const ItemEventMap& current = *map->Maps[0].Get();
  // The name is measured against the plate behind it and not against the whole entry, so a name
  // running over the plate's edge fails.
  const auto* plate = current.DescRoot->GetComponent<engine::Image>();
  EXPECT_TRUE(TextFits(shot, current.Name.Get(), plate));
  EXPECT_TRUE(TextOnDrawnSurface(ui, shot, current.RemainTime.Get()));
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(&current, "EnterBtn/Label"),
                       current.EnterBtn->Owner().GetComponent<engine::Image>()));
  // The icon is checked together with the colour of the surface it lies on, here the ground. The
  // pass uses the reward cell's colour and the cat its panel's colour in the same way.
  EXPECT_TRUE(Drawn(shot, current.Icon.Get(), At<engine::Image>(map, "Ground")->Color()));
  EXPECT_TRUE(TextFits(shot, map->Desc.Get(), At<engine::Image>(map, "Footer")));
  EXPECT_TRUE(
      TextFits(shot, At<engine::Text>(map, "Header/Title"), At<engine::Image>(map, "Header")));
}

TEST_F(EventShots, ThePassShowsTheMissionsRewardsAndThePassForSale) {
  // Event play comes first, because in main play the page is a preview that hides the purchase
  // button measured below.
  EnterEvent();
  // Two cleared missions without the pass give a page with finished and open rows and with the
  // purchase still on offer.
  Cleared(2);
  PageSeasonPass* pass = OpenPass(false);
  ASSERT_NE(pass, nullptr);
  Settle();
  const screentest::Picture shot = Shoot("event_mission_pass");
  ASSERT_TRUE(shot.Loaded());
  const auto* header = At<engine::Image>(pass, "Header");
  EXPECT_TRUE(TextFits(shot, pass->SeasonalName.Get(), header));
  EXPECT_TRUE(TextFits(shot, pass->MissionStatusText.Get(), header));
  EXPECT_TRUE(TextOnDrawnSurface(ui, shot, pass->SeasonalRemainTime.Get()));
  // Rows are looked up by mission order, which starts at 1, and not by their position in a list.
  ItemSeasonPass* first = pass->Row(1);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(
      TextFits(shot, first->MissionText.Get(), first->Owner().GetComponent<engine::Image>()));
  EXPECT_TRUE(Drawn(shot, first->NormalReward->icon.Get(),
                    first->NormalReward->Owner().GetComponent<engine::Image>()->Color()));
  // kAllEdges is passed for the purchase label only; the other fit checks here leave that argument
  // at its default.
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(pass, "Footer/PurchaseBtn/Label"),
                       pass->PurchaseBtn->Owner().GetComponent<engine::Image>(),
                       screentest::kAllEdges));
}

TEST_F(EventShots, TheRapidCatOfferShowsBothWaysToHire) {
  EnterEvent();
  // The offer appears only after a waiting time on the event floor. The wait is taken from the
  // event system, so it follows a change of setting, with 3 on top as a margin and coarse steps of
  // 0.5 to get through it quickly.
  boot.Frames(static_cast<float>(Events().event_rapidcat_apeeartime) + 3.0f, 0.5f);
  // The chain may be dereferenced because WaitForMode reports success only once both the
  // restaurant and its stage exist.
  InGameRestaurantStage& floor = *Root().InGameSystem().GetInGame<InGameRestaurant>()->GetStage();
  // The popup is reached by a click on the cat, as in play. The click returns false when it was
  // not taken, which ends the test before the picture.
  ASSERT_TRUE(floor.OnClickEventStaff());
  Settle();
  PopupRapidCat* popup = OpenNow<PopupRapidCat>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot("event_rapid_cat");
  ASSERT_TRUE(shot.Loaded());
  const auto* panel = At<engine::Image>(popup, "Panel");
  EXPECT_TRUE(TextFits(shot, popup->StaffCountText.Get(), panel));
  EXPECT_TRUE(TextFits(shot, popup->DescText.Get(), panel));
  EXPECT_TRUE(
      TextFits(shot, popup->ActiveTimeText.Get(), At<engine::Image>(popup, "Panel/AdCard")));
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(popup, "Panel/AdCard/AdsBtn/Label"),
                       popup->AdsBtn->Owner().GetComponent<engine::Image>()));
  EXPECT_TRUE(Drawn(shot, At<engine::Image>(popup, "Panel/Cat"), panel->Color()));
}

}  // namespace
}  // namespace event_screens_testing
