#include "ui/framework/popups/popup_message.h"

#include <gtest/gtest.h>

#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/popups/popup_test_fixture.h"

namespace {

using popuptest::PopupTest;

class PopupMessageTest : public PopupTest {
 protected:
  PopupMessage* OpenMessage(bool clickHide) {
    PopupMessage* popup = Open<PopupMessage>(
        [this, clickHide](PopupMessage* p) {
          p->Show(
              UiTables::Text("str_popup_exit_title"), UiTables::Text("str_popup_exit_desc"),
              [this] { ++confirms; }, "str_confirm", clickHide);
        },
        [this] { ++closes; });
    Settle();
    return popup;
  }

  int confirms = 0;
  int closes = 0;
};

TEST_F(PopupMessageTest, ConfirmRunsTheActionAndClosesOnlyWhenAsked) {
  struct Case {
    const char* what;
    bool clickHide;
    int taps;  // one frame apart, the later ones landing while a hide would run
    int confirms;
    bool open;
    int closes;
  };
  const Case cases[] = {
      {"exit message closes on confirm", true, 1, 1, false, 1},
      {"update prompt stays and confirms every tap", false, 3, 3, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    confirms = 0;
    closes = 0;
    PopupMessage* popup = OpenMessage(c.clickHide);
    ASSERT_TRUE(Visible(popup));
    for (int tap = 0; tap < c.taps; ++tap) {
      Tap(*popup->YesBtn);
      Frames(1);
    }
    Settle();
    EXPECT_EQ(confirms, c.confirms);
    EXPECT_EQ(Visible(popup), c.open);
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(screens.GetOpenPopupCount(), c.open ? 1 : 0);
    if (c.open) {
      popup->Hide();
      Settle();
    }
  }
}

TEST_F(PopupMessageTest, TapsDuringTheHideDoNotConfirmAgain) {
  PopupMessage* popup = OpenMessage(true);
  Tap(*popup->YesBtn);
  // The hide animation is still running: a quick second and third tap change nothing.
  Frames(2);
  ASSERT_EQ(popup->CurrentPhase(), Varnholt::UIBase::Phase::Hiding);
  Tap(*popup->YesBtn);
  Frames(2);
  Tap(*popup->YesBtn);
  Settle();
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(closes, 1);

  // Opened again from the cache, the confirm works again.
  popup = OpenMessage(true);
  Tap(*popup->YesBtn);
  Settle();
  EXPECT_EQ(confirms, 2);
  EXPECT_EQ(closes, 2);
}

TEST_F(PopupMessageTest, TextsLabelAndRewardCardFollowTheOpener) {
  struct Case {
    const char* what;
    bool reward;
    std::int64_t amount;
    const char* yesKey;
    const char* label;
    const char* count;
  };
  const Case cases[] = {
      {"plain message", false, 0, "str_confirm", "OK", ""},
      {"update prompt label", false, 0, "str_button_update", "Update", ""},
      {"gem refund", true, 1500, "str_confirm", "OK", "1.5a"},
      {"reward of zero", true, 0, "str_confirm", "OK", "0"},
      {"plain after a reward hides the card", false, 0, "str_confirm", "OK", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PopupMessage* popup = Open<PopupMessage>([&c](PopupMessage* p) {
      if (c.reward) {
        p->Show("Gems returned", "Your ability gems are back.", Config::RewardType::Currency, 2,
                engine::BigInteger(c.amount), {}, c.yesKey, true);
      } else {
        p->Show("Leaving already?", "The cats will keep the bistro warm.", {}, c.yesKey, true);
      }
    });
    Settle();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textTitle->String(), c.reward ? "Gems returned" : "Leaving already?");
    EXPECT_EQ(popup->textYesBtn->String(), c.label);
    EXPECT_EQ(Shown(popup->itemCard.Get()), c.reward);
    if (c.reward) {
      EXPECT_EQ(popup->itemCount->String(), c.count);
      EXPECT_EQ(popup->itemImage->Sprite(), "Reward_1_2");
    }
    // Confirming without an action only closes.
    Tap(*popup->YesBtn);
    Settle();
    EXPECT_FALSE(Visible(popup));
  }
}

// The picture a player sees: the panel over the dimmed game, the header with the title in it,
// the message, the reward card when there is a reward, and the button with its label, each in
// its colour where the layout puts it.
TEST_F(PopupMessageTest, ScreenshotsShowEachPartWhereTheLayoutPutsIt) {
  using screentest::InkInside;
  using screentest::Shows;
  using screentest::Within;
  struct Case {
    const char* file;
    bool reward;
  };
  const Case cases[] = {{"popup_message", false}, {"popup_message_reward", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PopupMessage* popup = Open<PopupMessage>([&c](PopupMessage* p) {
      if (c.reward) {
        p->Show(UiTables::Text("str_popup_levelreset_title"),
                UiTables::Text("str_noads_refund_gem"), Config::RewardType::Currency, 2,
                engine::BigInteger(120), {}, "str_confirm", true);
      } else {
        p->Show(UiTables::Text("str_popup_exit_title"), UiTables::Text("str_popup_exit_desc"), {},
                "str_confirm", true);
      }
    });
    Settle();
    ASSERT_NE(popup, nullptr);
    const screentest::Picture shot = Screenshot(c.file);
    ASSERT_TRUE(shot.Loaded());
    const std::optional<engine::Rect> panel = ExpectCentredPanel(shot, popup);
    const engine::Image* panelImage = ImageAt(popup, "Panel");
    const engine::Image* header = ImageAt(popup, "Panel/Header");
    const engine::Image* button = ImageAt(popup, "Panel/YesBtn");
    const engine::Image* card = ImageAt(popup, "Panel/ItemCard");
    const auto headerBox = Place(header);
    const auto buttonBox = Place(button);
    const auto title = Place(popup->textTitle.Get());
    const auto message = Place(popup->textMessage.Get());
    const auto label = Place(popup->textYesBtn.Get());
    ASSERT_TRUE(panel && headerBox && buttonBox && title && message && label);

    // The layout: the header along the panel's top with the title in it, the message under
    // it and the button in the lower part, all inside the panel.
    EXPECT_NEAR(headerBox->y, panel->y, 1.0f);
    EXPECT_TRUE(Within(*headerBox, *panel));
    EXPECT_TRUE(Within(*title, *headerBox));
    EXPECT_TRUE(Within(*message, *panel));
    EXPECT_GE(message->y, headerBox->YMax() - 1.0f);
    EXPECT_TRUE(Within(*buttonBox, *panel));
    EXPECT_GE(buttonBox->y, message->YMax());
    EXPECT_TRUE(Within(*label, *buttonBox));

    // The pixels: every part in its colour, every text drawn inside its own box.
    const engine::Color paper = panelImage->Color();
    const float top = headerBox->YMax();
    EXPECT_TRUE(Shows(shot, {panel->x, top, 24.0f, panel->YMax() - top}, paper)) << "left margin";
    EXPECT_TRUE(Shows(shot, {panel->XMax() - 24.0f, top, 24.0f, panel->YMax() - top}, paper))
        << "right margin";
    EXPECT_TRUE(Shows(shot, *headerBox, header->Color(), 0.75));
    EXPECT_TRUE(Shows(shot, *buttonBox, button->Color(), 0.75));
    EXPECT_TRUE(InkInside(shot, *title, header->Color()));
    EXPECT_TRUE(InkInside(shot, *message, paper));
    EXPECT_TRUE(InkInside(shot, *label, button->Color()));

    const auto cardBox = Place(card);
    EXPECT_EQ(cardBox.has_value(), c.reward);
    if (c.reward) {
      ASSERT_TRUE(cardBox);
      const auto icon = Place(popup->itemImage.Get());
      const auto count = Place(popup->itemCount.Get());
      ASSERT_TRUE(icon && count);
      EXPECT_TRUE(Within(*cardBox,
                         {panel->x, message->YMax(), panel->width, buttonBox->y - message->YMax()}))
          << "the card sits between the message and the button";
      EXPECT_TRUE(Shows(shot, *cardBox, card->Color(), 0.4));
      EXPECT_TRUE(Shows(shot, *icon, screentest::BodyColour(*popup->itemImage), 0.5));
      EXPECT_TRUE(InkInside(shot, *count, card->Color()));
    } else {
      // Nothing between the message and the button but the panel.
      EXPECT_TRUE(Shows(shot,
                        {panel->x, message->YMax(), panel->width, buttonBox->y - message->YMax()},
                        paper, 0.99));
    }
    popup->Hide();
    Settle();
  }
}

// A message longer than a line breaks into lines inside its box: nothing runs off the panel's
// or the window's edges (the exit message did, in every language).
TEST_F(PopupMessageTest, ALongMessageWrapsInsideItsBox) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"popup_message_wrap_en",
       "Close the bistro for now? Your cats keep earning while you are away."},
      {"popup_message_wrap_ja", "ゲームを終了しますか？離れている間もネコたちが稼いでくれます。"},
      {"popup_message_wrap_ptbr",
       "Fechar o bistrô por enquanto? Seus gatos continuam faturando enquanto você está fora."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PopupMessage* popup = Open<PopupMessage>(
        [&c](PopupMessage* p) { p->Show("Leaving?", c.message, {}, "str_confirm", true); });
    Settle();
    ASSERT_NE(popup, nullptr);
    const screentest::Picture shot = Screenshot(c.file);
    ASSERT_TRUE(shot.Loaded());
    const std::optional<engine::Rect> panel = ExpectCentredPanel(shot, popup);
    const auto message = Place(popup->textMessage.Get());
    ASSERT_TRUE(panel && message);
    const engine::Color paper = ImageAt(popup, "Panel")->Color();
    // A full line may reach the box's edge by a glyph's overhang, never farther.
    EXPECT_TRUE(screentest::InkInside(shot, screentest::Inset(*message, -4.0f), paper));
    // More than one line of ink: the rows holding ink span well over one line's height.
    int first = -1;
    int last = -1;
    for (int y = static_cast<int>(message->y); y < static_cast<int>(message->YMax()); ++y) {
      if (shot.CountInk({message->x, static_cast<float>(y), message->width, 1.0f}, paper) > 0) {
        first = first < 0 ? y : first;
        last = y;
      }
    }
    EXPECT_GT(last - first, 1.5f * popup->textMessage->FontSize()) << "one line only";
    popup->Hide();
    Settle();
  }
}

}  // namespace
