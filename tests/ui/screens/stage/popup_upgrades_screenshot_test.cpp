// The stage-upgrades popup as a player sees it over the running game, in English and in
// Japanese: the panel, the piggy bank, and rows whose texts stay inside their boxes.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "support/screen_picture.h"
#include "ui/screens/popup_screenshot.h"
#include "ui/screens/stage/item_upgrades.h"
#include "ui/screens/stage/popup_upgrades.h"

namespace {

using screentest::InkInside;
using screentest::Shows;
using screentest::Within;

using PopupUpgradesScreenshotTest = popup_shot::PopupShotTest;

TEST_P(PopupUpgradesScreenshotTest, PanelPiggyBankAndRowsAreWhereTheLayoutPutsThem) {
  User().PiggyCash = 215;
  // The second stage, with its first upgrade bought and the next two affordable.
  User().CurMode->UpdatedData().Add(1);
  const auto* rows = Varnholt::Tables::Instance()->GetTable<Varnholt::StageUpgrade>();
  const engine::BigInteger money = rows->GetData(2, 3)->cost();
  SetMoney(0);
  HUDTotal* hud = StartPlay(2);
  ASSERT_NE(hud, nullptr);
  User().CurMode->Money().Set(money);
  User().SyncHUDCurrency(-1);
  hud->UpgradeBtn->OnClick().Invoke();
  Settle();
  PopupUpgrades* popup = boot.Root().UISystem().GetUI<PopupUpgrades>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot(std::string("popup_upgrades_") + GetParam().name);
  ASSERT_TRUE(shot.Loaded());

  const engine::SceneObject& root = popup->Owner();
  const engine::Image* dimmer = ImageOf(root.FindChild("Dimmer"));
  const engine::Image* paper = ImageOf(root.FindChild("Panel"));
  const engine::Image* header = ImageOf(root.FindChild("Panel/Header"));
  const engine::Image* piggy = ImageOf(root.FindChild("Panel/PiggyBtn"));
  const engine::Image* list = ImageOf(root.FindChild("Panel/Scroll"));
  ASSERT_TRUE(dimmer && paper && header && piggy && list);
  const auto panel = Place(paper);
  const auto headerBox = Place(header);
  const auto piggyBox = Place(piggy);
  const auto listBox = Place(list);
  ASSERT_TRUE(panel && headerBox && piggyBox && listBox);

  // The panel in the middle, the game dimmed around it.
  EXPECT_NEAR(panel->Center().x, 360.0f, 1.0f);
  EXPECT_NEAR(panel->Center().y, 640.0f, 1.0f);
  const engine::Color dimmed = screentest::Over(dimmer->Color(), kFloor);
  // Beside the panel, between the HUD's bands (dimmed too, but drawn in their own colours).
  EXPECT_TRUE(Shows(shot, {0.0f, 420.0f, panel->x, 480.0f}, dimmed)) << "left of the panel";
  EXPECT_TRUE(Shows(shot, {panel->XMax(), 420.0f, 720.0f - panel->XMax(), 480.0f}, dimmed));
  // Header, piggy bank and list from the top down, each in its colour.
  EXPECT_TRUE(Within(*headerBox, *panel));
  EXPECT_LE(headerBox->YMax(), piggyBox->y);
  EXPECT_LE(piggyBox->YMax(), listBox->y);
  EXPECT_TRUE(Within(*listBox, *panel));
  const engine::Text* title = root.FindChild("Panel/Header/Title")->GetComponent<engine::Text>();
  const auto titleBox = Place(title);
  ASSERT_TRUE(titleBox);
  EXPECT_FALSE(title->String().empty());
  EXPECT_EQ(title->String().find("empty!!"), std::string::npos);
  EXPECT_TRUE(InkInside(shot,
                        {panel->x + 100.0f, headerBox->y, panel->width - 200.0f, headerBox->height},
                        header->Color()));
  const auto closeBox = Place(ImageOf(root.FindChild("Panel/Header/CloseButton")));
  ASSERT_TRUE(closeBox);
  EXPECT_GT(closeBox->Center().x, panel->Center().x + panel->width * 0.35f);

  // The piggy bank: its count and its words on its own colour.
  EXPECT_TRUE(Shows(shot, {piggyBox->x + 4.0f, piggyBox->y + 4.0f, 20.0f, 20.0f}, piggy->Color()));
  EXPECT_EQ(popup->PiggyCashText->String(), "215");
  const auto cash = Place(popup->PiggyCashText.Get());
  const auto desc = Place(popup->PiggyDesc.Get());
  ASSERT_TRUE(cash && desc);
  EXPECT_TRUE(InkInside(shot, *cash, piggy->Color(),
                        screentest::kRight | screentest::kTop | screentest::kBottom));
  EXPECT_TRUE(InkInside(shot, *desc, piggy->Color()));

  // The rows that fit: orders 2, 3, 4 ... each inside the list, its title, description and price
  // on their surfaces and inside their boxes.
  int checked = 0;
  for (const int order : {2, 3, 4}) {
    SCOPED_TRACE(order);
    engine::SceneObject* button = popup->GetItem(order);
    ASSERT_NE(button, nullptr);
    ItemUpgrades* row = button->Parent()->GetComponent<ItemUpgrades>();
    const engine::Image* surface = ImageOf(&row->Owner());
    const auto rowBox = Place(surface);
    const auto titleRect = Place(row->UpgradeTitle.Get());
    const auto descRect = Place(row->UpgradeDesc.Get());
    const auto buyRect = Place(ImageOf(button));
    const auto priceRect = Place(row->UpgradePrice.Get());
    const auto iconRect = Place(row->UpgradeIcon.Get());
    ASSERT_TRUE(rowBox && titleRect && descRect && buyRect && priceRect && iconRect);
    EXPECT_TRUE(Within(*rowBox, *listBox));
    EXPECT_TRUE(Within(*buyRect, *rowBox));
    EXPECT_TRUE(Shows(shot, {rowBox->x + 3.0f, rowBox->y + 3.0f, 20.0f, 14.0f}, surface->Color()));
    const unsigned notLeft = screentest::kRight | screentest::kTop | screentest::kBottom;
    EXPECT_TRUE(InkInside(shot, *titleRect, surface->Color(), notLeft));
    EXPECT_TRUE(InkInside(shot, *descRect, surface->Color(), notLeft));
    EXPECT_EQ(row->UpgradeDesc->String().find("empty!!"), std::string::npos);
    EXPECT_EQ(row->UpgradeDesc->String().find("{0}"), std::string::npos);
    EXPECT_GT(shot.CountInk(*iconRect, surface->Color()), 800) << "the upgrade's drawing";
    EXPECT_GT(shot.CountInk(*priceRect, surface->Color()), 400) << "the buy button";
    EXPECT_TRUE(row->UpgradeBtn->Interactable() == (order <= 3));
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

// The first stage, its shop not open yet: no piggy bank, and the list takes its place instead
// of leaving a bare band under the header.
TEST_P(PopupUpgradesScreenshotTest, WithTheShopClosedTheListTakesThePiggyBanksPlace) {
  SetMoney(60);
  HUDTotal* hud = StartPlay(1);
  ASSERT_NE(hud, nullptr);
  hud->UpgradeBtn->OnClick().Invoke();
  Settle();
  PopupUpgrades* popup = boot.Root().UISystem().GetUI<PopupUpgrades>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot =
      Shoot(std::string("popup_upgrades_first_stage_") + GetParam().name);
  ASSERT_TRUE(shot.Loaded());
  EXPECT_FALSE(popup->PiggyBtn->Owner().ActiveSelf());
  const engine::SceneObject& root = popup->Owner();
  const auto headerBox = Place(ImageOf(root.FindChild("Panel/Header")));
  const engine::Image* list = ImageOf(root.FindChild("Panel/Scroll"));
  const auto listBox = Place(list);
  ASSERT_TRUE(headerBox && listBox);
  EXPECT_NEAR(listBox->y, headerBox->YMax() + 10.0f, 1.0f);
  // The first row right at the list's top, drawn.
  ItemUpgrades* first = popup->GetItem(1)->Parent()->GetComponent<ItemUpgrades>();
  const auto rowBox = Place(ImageOf(&first->Owner()));
  ASSERT_TRUE(rowBox);
  EXPECT_LT(rowBox->y - listBox->y, 30.0f);
  EXPECT_TRUE(InkInside(shot, *Place(first->UpgradeTitle.Get()), ImageOf(&first->Owner())->Color(),
                        screentest::kRight | screentest::kTop | screentest::kBottom));
  EXPECT_TRUE(first->UpgradeBtn->Interactable());  // 45 of the 60 coins
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupUpgradesScreenshotTest, popup_shot::EnglishAndJapanese(),
                         popup_shot::LanguageName);

}  // namespace
