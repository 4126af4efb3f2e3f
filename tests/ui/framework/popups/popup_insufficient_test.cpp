/*
 * Opens the popup, taps its shop button and checks that the popup closes and the shop ends on its
 * gem section, whether or not the shop was already open. A second test takes a screenshot and
 * compares the boxes the layout gives with the pixels drawn there. Settle comes before each group
 * of checks, so that they see screens at rest.
 */
#include "ui/framework/popups/popup_insufficient.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/widgets/text.h"
#include "ui/framework/popups/popup_test_fixture.h"
#include "ui/screens/collection/page_shop.h"

namespace {

using popuptest::PopupTest;
using Section = PageShop::ShopContentsType;

class PopupInsufficientTest : public PopupTest {};

TEST_F(PopupInsufficientTest, ShopButtonLeadsToTheGemSection) {
  struct Case {
    const char* what;
    bool shopOpenBehind;
  };
  const Case cases[] = {
      {"shop not open: it opens on the gems", false},
      {"shop open behind: scrolled back to the gems, not reopened", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageShop* shop = nullptr;
    if (c.shopOpenBehind) {
      // Starts the shop on another section, because ending on the gems would prove nothing if it
      // had been there from the start.
      shop = Open<PageShop>([](PageShop* page) { page->FocusContents = Section::Boost; });
      Settle();
      ASSERT_EQ(shop->ScrolledSection(), Section::Boost);
    }
    // Taken after the shop may have been opened, so only builds caused by the button count: one
    // when the shop was closed, none when it was behind the popup.
    const int buildsBefore = shopBuilds;
    int closes = 0;
    PopupInsufficient* popup = Open<PopupInsufficient>({}, [&closes] { ++closes; });
    Settle();
    ASSERT_TRUE(Visible(popup));

    Tap(*popup->GoShopBtn);
    Frames(2);
    Settle();
    // Fetched again because in the first case the pointer is still null: the button is what opens
    // the shop.
    shop = screens.GetUI<PageShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Visible(shop));
    EXPECT_EQ(shop->FocusContents, Section::Gem);
    EXPECT_EQ(shop->ScrolledSection(), Section::Gem);
    EXPECT_EQ(shopBuilds, buildsBefore + (c.shopOpenBehind ? 0 : 1));
    EXPECT_FALSE(Visible(popup));
    EXPECT_EQ(closes, 1);
    // The shop is visible here and still not counted, as it is not on the popup stack.
    EXPECT_EQ(screens.GetOpenPopupCount(), 0);

    shop->Hide();
    Settle();
    // Hiding clears the requested section, so it does not carry over to the next opening.
    EXPECT_EQ(shop->FocusContents, Section::None);
  }
}

// The picture a player sees: the panel over the dimmed game with the close button in its
// corner, the gem, the message under it and the shop button with its label at the bottom.
TEST_F(PopupInsufficientTest, ScreenshotShowsEachPartWhereTheLayoutPutsIt) {
  using screentest::InkInside;
  using screentest::Shows;
  using screentest::Within;
  PopupInsufficient* popup = Open<PopupInsufficient>();
  Settle();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Screenshot("popup_insufficient");
  ASSERT_TRUE(shot.Loaded());
  const std::optional<engine::Rect> panel = ExpectCentredPanel(shot, popup);
  const engine::Image* paper = ImageAt(popup, "Panel");
  const engine::Image* close = ImageAt(popup, "Panel/CloseButton");
  const engine::Image* gem = ImageAt(popup, "Panel/GemIcon");
  const engine::Image* button = ImageAt(popup, "Panel/GoShopBtn");
  const engine::SceneObject* message = popup->Owner().FindChild("Panel/Message");
  const engine::SceneObject* label = popup->Owner().FindChild("Panel/GoShopBtn/Label");
  // Both are dereferenced below to find their texts, so a missing node has to stop the test here.
  ASSERT_TRUE(message != nullptr && label != nullptr);
  const auto closeBox = Place(close);
  const auto gemBox = Place(gem);
  const auto buttonBox = Place(button);
  const auto messageBox = Place(message->GetComponent<engine::Text>());
  const auto labelBox = Place(label->GetComponent<engine::Text>());
  ASSERT_TRUE(panel && closeBox && gemBox && buttonBox && messageBox && labelBox);

  // The layout: close button in the top-right corner, then gem, message and button downwards.
  EXPECT_TRUE(Within(*closeBox, *panel));
  // More than 0.35 of the width right of the centre means the rightmost 15 percent: for a panel
  // 600 wide, over 210 from its centre. Y grows downwards in these boxes, so the next check asks
  // for the top 15 percent.
  EXPECT_GT(closeBox->Center().x, panel->Center().x + panel->width * 0.35f);
  EXPECT_LT(closeBox->Center().y, panel->y + panel->height * 0.15f);
  EXPECT_TRUE(Within(*gemBox, *panel));
  EXPECT_NEAR(gemBox->Center().x, panel->Center().x, 1.0f);
  EXPECT_GE(messageBox->y, gemBox->YMax());
  EXPECT_GE(buttonBox->y, messageBox->YMax());
  EXPECT_TRUE(Within(*buttonBox, *panel));
  EXPECT_TRUE(Within(*labelBox, *buttonBox));

  // The pixels: each part in its colour; the texts' ink inside their boxes, so a label too
  // long for its button fails.
  EXPECT_TRUE(Shows(shot, *closeBox, screentest::BodyColour(*close), 0.5));
  EXPECT_TRUE(Shows(shot, *gemBox, screentest::BodyColour(*gem), 0.5));
  EXPECT_TRUE(Shows(shot, *buttonBox, button->Color(), 0.75));
  // Ink is measured against the colour behind each text: the panel for the message, the button for
  // its label.
  EXPECT_TRUE(InkInside(shot, *messageBox, paper->Color()));
  EXPECT_TRUE(InkInside(shot, *labelBox, button->Color()));
  // The strip from the panel's left edge to the button, as high as the button. A button drawn
  // wider than its box would show up in it.
  EXPECT_TRUE(Shows(shot, {panel->x, buttonBox->y, buttonBox->x - panel->x, buttonBox->height},
                    paper->Color(), 0.99))
      << "beside the button is bare panel";
}

}  // namespace
