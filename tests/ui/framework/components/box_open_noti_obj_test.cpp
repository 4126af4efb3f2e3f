/*
 * Puts a suitcase notice on a booted game root and checks when it is shown and which drawing it
 * carries. Visibility follows the shop's openable list at once, while the picture follows the
 * shop's notice position, which moves when the root runs a frame. The tests therefore change the
 * list, check visibility, and run a frame before they read the picture. The fixture supplies a
 * small atlas of its own; the last test uses the atlases the game loads.
 */
#include "ui/framework/components/box_open_noti_obj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/sprite_atlas.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/image.h"
#include "playerdata/user_data_system.h"
#include "systems/shop_system.h"

namespace {

class BoxNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(boot.Boot());
    // The shop atlas holds the suitcase drawings, as the game's configuration would name them.
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = "DynamicShop";
    atlas->spriteNames = {"Suitcase_Ad", "Suitcase_Silver", "Suitcase_Gold", "Suitcase_Event"};
    Config::Instance()->DynamicShopAtlas = atlas;
    // Booting may already have made a suitcase openable, so the list and the position are put back
    // to empty before the notice exists.
    Shop().EnableOpenBox.Clear();
    Shop().EnableOpenBoxProperty.Set(-1);
    boot.Frame();

    engine::SceneObject& object = boot.runtime.CreateObject("BoxOpenNoti");
    // Kept inactive until both images are set, so that the notice finds them when it starts.
    object.SetActive(false);
    notice = &object.AddComponent<BoxOpenNotiObj>();
    notice->BoxImg = &boot.runtime.CreateObject("Box", &object).AddComponent<engine::Image>();
    notice->BoxOutlineImg =
        &boot.runtime.CreateObject("Outline", &object).AddComponent<engine::Image>();
    // A marker that is not among the atlas's drawings: while it can still be read, the notice has
    // not touched the picture.
    notice->BoxImg->SetSprite("DynamicShop", "Before");
    object.SetActive(true);
  }

  ShopSystem& Shop() { return boot.Root().ShopSystem(); }
  bool Shown() const { return notice->Owner().ActiveSelf(); }
  std::string Picture() const { return notice->BoxImg->Sprite(); }
  // Frames of the root, whose shop step moves the notice's position every 3 seconds.
  void Seconds(float seconds) {
    // Steps of 0.1 s make 3.2 s just enough for one move. Three calls overshoot by only about 0.6
    // s in total, so no extra move slips in.
    for (float t = 0.0f; t < seconds; t += 0.1f) {
      boot.Frame(0.1f);
    }
  }

  game_root_testing::RootBoot boot;
  engine::Handle<BoxOpenNotiObj> notice;
};

TEST_F(BoxNoticeTest, ShownWhileASuitcaseCanBeOpened) {
  // SetUp activated the object, so the notice must have hidden itself on finding the list empty.
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Picture(), "Before");  // position -1 leaves the picture alone
  Shop().EnableOpenBox.Add(2);
  EXPECT_TRUE(Shown());
  boot.Frame();
  EXPECT_EQ(Picture(), "Suitcase_Silver");
  EXPECT_EQ(notice->BoxOutlineImg->Sprite(), "Suitcase_Silver");
  // Removing the last entry hides the notice without a frame.
  Shop().EnableOpenBox.Remove(2);
  EXPECT_FALSE(Shown());
}

TEST_F(BoxNoticeTest, ThePictureCyclesThroughTheOpenableSuitcases) {
  for (int offer : {2, 3, 4}) {
    Shop().EnableOpenBox.Add(offer);
  }
  // This frame takes the position from -1 to 0, the first entry.
  boot.Frame();
  ASSERT_EQ(Shop().EnableOpenBoxProperty.Value(), 0);
  EXPECT_EQ(Picture(), "Suitcase_Silver");
  Seconds(3.2f);
  EXPECT_EQ(Picture(), "Suitcase_Gold");
  Seconds(3.2f);
  EXPECT_EQ(Picture(), "Suitcase_Event");
  Seconds(3.2f);
  EXPECT_EQ(Picture(), "Suitcase_Silver");  // from the last back to the first
}

TEST_F(BoxNoticeTest, TheAdOfferTakesItsThreeSuitcasesInTurn) {
  // "shop_ad_suitcase_idx1..3" name suitcases 100001, 100001 and 100002.
  const int expected[] = {100001, 100001, 100002, 100001};
  UserDataSystem& user = boot.Root().UserData();
  for (int opened = 0; opened < 4; ++opened) {
    SCOPED_TRACE(opened);
    EXPECT_EQ(BoxOpenNotiObj::SuitcaseFor(ShopSystem::AD_SUITCASE), expected[opened]);
    // Raising the record count is enough to change the answer; no suitcase is opened. After three
    // openings the turn starts again, so the fourth answer equals the first.
    user.AddRecordCount(Config::RecordCountKeys::OpenSuitCase, 1, ShopSystem::AD_SUITCASE);
  }
  EXPECT_EQ(BoxOpenNotiObj::SuitcaseFor(2), 100002);
  EXPECT_EQ(BoxOpenNotiObj::SuitcaseFor(999), -1);  // no such offer
}

TEST_F(BoxNoticeTest, AnOfferWithoutARowLeavesThePicture) {
  Shop().EnableOpenBox.Add(999);  // no offer of that number
  boot.Frame();
  // Visibility asks only whether the list has entries, so an unknown offer still shows the notice
  // with its old picture.
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Picture(), "Before");
}

}  // namespace

namespace {

// With the game's own atlases, where the suitcase drawings sit with the boxes.
TEST(BoxNoticeInTheGame, ShowsTheSuitcaseDrawing) {
  game_root_testing::RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  for (int frame = 0; frame < 10; ++frame) {
    boot.Frame();
  }
  ShopSystem& shop = boot.Root().ShopSystem();
  shop.EnableOpenBox.Clear();
  boot.Frame();  // the shop's step: an empty list has no position
  engine::SceneObject& object = boot.runtime.CreateObject("BoxOpenNoti");
  object.SetActive(false);
  auto& notice = object.AddComponent<BoxOpenNotiObj>();
  // BoxOutlineImg stays unset here, so the notice must also work without an outline.
  notice.BoxImg = &boot.runtime.CreateObject("Box", &object).AddComponent<engine::Image>();
  object.SetActive(true);
  shop.EnableOpenBox.Add(2);
  boot.Frame();
  EXPECT_EQ(notice.BoxImg->Sprite(), "Suitcase_Silver");
}

}  // namespace
