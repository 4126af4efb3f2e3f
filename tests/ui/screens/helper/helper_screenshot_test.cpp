// The helper popups as drawn: the invitation list, the helper at work and the day's gifts.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/view/visuals/costume_equip.h"
#include "systems/helper_system.h"
#include "ui/screens/booted_screen_fixture.h"
#include "ui/screens/event/event_screens_fixture.h"
#include "ui/screens/helper/item_helper.h"
#include "ui/screens/helper/popup_helped_offline.h"
#include "ui/screens/helper/popup_helper.h"
#include "ui/screens/helper/popup_helper_info.h"

namespace {

// Opens each helper popup, takes a picture of it and measures texts and figures in that picture.
// SetUp sets the stage before Init and clears LastHelpedTime, so that invitations are at hand and
// gifts are due. The tests draw no list of their own: they rely on the one present after SetUp.
// Each stops if its picture did not load, because the checks that follow read its pixels.
class HelperShot : public screens_testing::BootedScreenTest {
 protected:
  void SetUp() override {
    BootedScreenTest::SetUp();
    Stage().StageIdx = 8;
    Root().HelperSystem().Init();
    User().LastHelpedTime = engine::DateTime();
  }
};

TEST_F(HelperShot, TheInvitationListShowsEachHelperWithItsCostumes) {
  PopupHelper* popup = Open<PopupHelper>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot("helper_invite_list");
  ASSERT_TRUE(shot.Loaded());
  // Inactive rows are not asked for here, so the first row is one that can appear in the picture.
  std::vector<ItemHelper*> rows =
      popup->Scroll->Content()->Owner().GetComponentsInChildren<ItemHelper>();
  ASSERT_FALSE(rows.empty());
  const auto* card = rows.front()->Owner().GetComponent<engine::Image>();
  // The left edge is masked out, so the name is held to the card's other edges only.
  EXPECT_TRUE(TextFits(shot, rows.front()->HelperName.Get(), card,
                       screentest::kAllEdges & ~screentest::kLeft));
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(rows.front(), "InviteBtn/Label"),
                       rows.front()->InviteBtn->Owner().GetComponent<engine::Image>()));
  // The figure: the cat, in the costumes of its invitation.
  const engine::SceneObject* body = rows.front()->Helper->Owner().FindChild("Body");
  ASSERT_NE(body, nullptr);
  // The figure stands on the card, so the card's colour is the background it has to differ from.
  EXPECT_TRUE(Drawn(shot, body->GetComponent<engine::Image>(), card->Color()));
}

TEST_F(HelperShot, TheHelperAtWorkShowsItsStay) {
  // Taking front() needs a list that is not empty, which here rests on the Init in SetUp.
  ASSERT_TRUE(Root().HelperSystem().CreateHelper(User().HelperData.InviteList.front().Index));
  PopupHelperInfo* popup = Open<PopupHelperInfo>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot("helper_info");
  ASSERT_TRUE(shot.Loaded());
  EXPECT_TRUE(event_screens_testing::TextOnDrawnSurface(ui, shot, popup->RemainTime.Get()));
  EXPECT_TRUE(TextFits(shot, popup->HelperName.Get(), At<engine::Image>(popup, "Panel/Card"),
                       screentest::kAllEdges & ~screentest::kLeft));
}

TEST_F(HelperShot, TheDaysGiftsShowTheirGems) {
  // The empty callback is enough because this test never closes the popup.
  Root().screens.openHelpedOffline({});
  Settle();
  PopupHelpedOffline* popup = Screens().GetUI<PopupHelpedOffline>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot("helped_offline");
  ASSERT_TRUE(shot.Loaded());
  std::vector<ItemHelpedOffline*> rows =
      popup->Scroll->Content()->Owner().GetComponentsInChildren<ItemHelpedOffline>();
  ASSERT_FALSE(rows.empty());
  // The amount is measured against the gem image, while the description below is measured against
  // the whole row.
  EXPECT_TRUE(TextFits(shot, rows.front()->CashText.Get(), At<engine::Image>(rows.front(), "Gem")));
  EXPECT_TRUE(TextFits(shot, rows.front()->DescText.Get(),
                       rows.front()->Owner().GetComponent<engine::Image>()));
}

}  // namespace
