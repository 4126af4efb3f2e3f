/*
 * Builds the widget trees of five event popups and one page, and ties each builder to its screen
 * type through RegisterTemplate. A builder lays out the panel, stores the widgets that the screen
 * class fills later and, for the popups, ends by setting the pop animation. Fixed captions are
 * given by text key, while labels that depend on the player or the event are left for the screen
 * class to write. The two confirm buttons get their listeners here; the promotion's buttons are
 * only stored, and its class wires them.
 */
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/event/event_popups.h"
#include "ui/screens/event/popup_rapid_cat.h"
#include "ui/screens/event/screen_parts.h"

namespace {

using Varnholt::RectSpec;
using namespace screen_parts;

// Shared by the five popups. Their texts are mostly 540 wide, which leaves 40 on either side.
constexpr float kPanelWidth = 620.0f;
// Edge of a square reward cell. The promotion's grid uses 20 less, so 110.
constexpr float kCell = 130.0f;
constexpr engine::Color kEventHeader{0.55f, 0.42f, 0.78f, 1.0f};

// The title is a text key, not finished text. Apart from size, title and header colour, the frame
// keeps the defaults of FrameSpec.
titled_popup::FrameSpec EventFrame(engine::Vec2 size, const char* title) {
  titled_popup::FrameSpec spec{size, title};
  spec.header = kEventHeader;
  return spec;
}

// A row of reward cells, centred, that grows with its cells.
engine::SceneObject& CellRow(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                             const RectSpec& rect) {
  engine::SceneObject& row = b.Node(parent, "Root", rect);
  auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
  layout.SetSpacing(20.0f);
  layout.SetChildAlignment(engine::UiAlignment::MiddleCenter);
  return row;
}

// Makes one more reward cell whenever the mission popup runs short. It is kept in popup.Item and
// called long after the build, so it creates its own ScreenBuilder instead of holding on to the
// one used there. It returns the cell's object, from which PopupEventMissionClear::Cells fetches
// the ItemArticle.
engine::SceneObject& Cell(engine::SceneObject& parent) {
  Varnholt::ScreenBuilder b(parent);
  return ArticleCell(b, parent, "Item", RectSpec::At({0.5f, 0.5f}, {kCell, kCell})).Owner();
}

void BuildMissionClear(Varnholt::ScreenBuilder& b, PopupEventMissionClear& popup) {
  titled_popup::Frame frame = titled_popup::BuildFrame(
      b, popup, EventFrame({kPanelWidth, 640.0f}, "str_event_mission_title"));
  engine::SceneObject& panel = frame.panel;
  // The popup rewrites its title when it switches between the cleared mission and the pass offer,
  // so it needs the frame's own label. The result of FindChild is used unchecked: the path has to
  // match the names the frame gives its nodes.
  popup.Title = panel.FindChild("Header/Title")->GetComponent<engine::Text>();
  popup.Desc = &Paragraph(b, panel, "Desc",
                          RectSpec::At({0.5f, 1.0f}, {540.0f, 80.0f}, {0.0f, -150.0f}), 26.0f);
  // Card and mission text share this node, so ShowBuyPass can hide both by switching it off.
  engine::SceneObject& clear =
      b.Node(panel, "ClearRoot", RectSpec::At({0.5f, 1.0f}, {540.0f, 90.0f}, {0.0f, -245.0f}));
  popup_parts::Picture(clear, nullptr, kCard);
  popup.ClearRoot = &clear;
  popup.ClearMissionText = &Paragraph(b, clear, "ClearMissionText", RectSpec::Stretch(), 28.0f);
  // The row starts without cells; PopupEventMissionClear::Cells adds them through Item as they are
  // needed.
  popup.Root = &CellRow(b, panel, RectSpec::At({0.5f, 0.0f}, {540.0f, kCell}, {0.0f, 210.0f}));
  popup.Item = &Cell;
  engine::Button& ok =
      CaptionButton(b, panel, "OkBtn", RectSpec::At({0.5f, 0.0f}, {260.0f, 90.0f}, {0.0f, 70.0f}),
                    kGreen, "str_confirm");
  // The handle and the IsOpen test make a tap harmless once the popup is gone or already closed.
  ok.OnClick().AddListener([self = engine::Handle<PopupEventMissionClear>(&popup)] {
    if (PopupEventMissionClear* live = self.Get(); live != nullptr && live->IsOpen()) {
      live->Hide();
    }
  });
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

void BuildClearPromo(Varnholt::ScreenBuilder& b, PopupEventClearPromo& popup) {
  engine::SceneObject& panel =
      titled_popup::BuildFrame(b, popup,
                               EventFrame({kPanelWidth, 760.0f}, "str_popup_premium_reward_title"))
          .panel;
  popup.descText = &Paragraph(b, panel, "descText",
                              RectSpec::At({0.5f, 1.0f}, {540.0f, 90.0f}, {0.0f, -160.0f}), 26.0f);
  engine::SceneObject& band =
      b.Node(panel, "Rewards", RectSpec::At({0.5f, 1.0f}, {560.0f, 330.0f}, {0.0f, -380.0f}));
  popup_parts::Picture(band, nullptr, kCard);
  // The negative size delta makes the viewport 20 smaller than the band each way: 540 by 310
  // inside 560 by 330.
  RectSpec inner = RectSpec::Stretch();
  inner.sizeDelta = {-20.0f, -20.0f};
  engine::SceneObject& viewport = b.Node(band, "scrollRect", inner);
  // Clips the cells that are scrolled beyond the viewport.
  viewport.AddComponent<engine::RectMask>();
  // Content spans the viewport's width and hangs from its top edge. With the pivot at the top too,
  // it grows downwards when the grid fits it to its cells.
  RectSpec contentRect;
  contentRect.anchorMin = {0.0f, 1.0f};
  contentRect.anchorMax = {1.0f, 1.0f};
  contentRect.pivot = {0.5f, 1.0f};
  engine::SceneObject& content = b.Node(viewport, "Content", contentRect);
  auto& grid = content.AddComponent<engine::GridLayoutGroup>();
  // Of the 540 width, padding leaves 520. Four cells take 4 * 110 + 3 * 12 = 476 and a fifth would
  // need 598, so at most four fit in a row. Eight cells make two rows, 252 high with padding,
  // which fits the 310 of the viewport.
  grid.SetCellSize({kCell - 20.0f, kCell - 20.0f});
  grid.SetSpacing({12.0f, 12.0f});
  grid.SetPadding({10.0f, 10.0f, 10.0f, 10.0f});
  grid.SetChildAlignment(engine::UiAlignment::UpperCenter);
  grid.SetFitToContent(true);
  // A fixed set of cells: Init fills these and creates no more, so this number limits how many
  // rewards the promotion can show.
  for (int i = 0; i < 8; ++i) {
    ArticleCell(b, content, "Cell" + std::to_string(i),
                RectSpec::At({0.0f, 1.0f}, {kCell - 20.0f, kCell - 20.0f}));
  }
  auto& scroll = viewport.AddComponent<engine::ScrollRect>();
  // The scroll view sits on the viewport's own node, but still has to be told both rectangles. It
  // moves vertically and, being clamped, does not overshoot its ends.
  scroll.SetViewport(viewport.GetComponent<engine::RectTransform>());
  scroll.SetContent(content.GetComponent<engine::RectTransform>());
  scroll.SetHorizontal(false);
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  popup.scrollRect = &scroll;
  // No caption key, because Init writes the shop price into the label, which is fetched from the
  // button just below.
  popup.purchaseBtn = &CaptionButton(b, panel, "purchaseBtn",
                                     RectSpec::At({0.5f, 0.0f}, {250.0f, 96.0f}, {140.0f, 80.0f}),
                                     kOrange, nullptr);
  popup.priceText = popup.purchaseBtn->Owner().FindChild("Label")->GetComponent<engine::Text>();
  // Mirrors the purchase button: centres at -140 and 140 with a width of 250 leave a gap of 30.
  popup.leaveBtn = &CaptionButton(b, panel, "leaveBtn",
                                  RectSpec::At({0.5f, 0.0f}, {250.0f, 96.0f}, {-140.0f, 80.0f}),
                                  kGrey, "str_event_leave");
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

void BuildRemaining(Varnholt::ScreenBuilder& b, PopupEventRemaining& popup) {
  engine::SceneObject& panel =
      titled_popup::BuildFrame(b, popup,
                               EventFrame({kPanelWidth, 460.0f}, "str_event_remaining_title"))
          .panel;
  engine::SceneObject& pill =
      b.Node(panel, "Time", RectSpec::Centered({400.0f, 90.0f}, {0.0f, -30.0f}));
  popup_parts::Picture(pill, "HUD_Time_Pill", engine::Color::White());
  // Left blank here; the popup's watch on the event time writes it.
  popup.RemainTime = &popup_parts::Label(b.Node(pill, "RemainTime"), 34.0f, popup_parts::kInk);
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

void BuildEventEnd(Varnholt::ScreenBuilder& b, PopupEventEnd& popup) {
  engine::SceneObject& panel =
      titled_popup::BuildFrame(b, popup, EventFrame({kPanelWidth, 640.0f}, "str_event_end_title"))
          .panel;
  auto& icon = b.Node(panel, "Icon", RectSpec::At({0.5f, 1.0f}, {220.0f, 220.0f}, {0.0f, -250.0f}))
                   .AddComponent<engine::Image>();
  // The icon is decoration, so it must not catch taps. Its sprite comes from PopupEventEnd::Init,
  // which knows the theme.
  icon.SetRaycastTarget(false);
  popup.Icon = &icon;
  popup.desc = &Paragraph(b, panel, "desc",
                          RectSpec::At({0.5f, 0.0f}, {540.0f, 110.0f}, {0.0f, 200.0f}), 28.0f);
  engine::Button& ok =
      CaptionButton(b, panel, "OkBtn", RectSpec::At({0.5f, 0.0f}, {260.0f, 90.0f}, {0.0f, 75.0f}),
                    kGreen, "str_confirm");
  // Same guard as the mission popup's button: it acts only on a popup that is still there and
  // open.
  ok.OnClick().AddListener([self = engine::Handle<PopupEventEnd>(&popup)] {
    if (PopupEventEnd* live = self.Get(); live != nullptr && live->IsOpen()) {
      live->Hide();
    }
  });
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

void BuildEventDim(Varnholt::ScreenBuilder& b, PageEventDim& page) {
  // The parameter is needed only to fit the builder's signature; the cast keeps the compiler from
  // warning that it is unused.
  static_cast<void>(page);
  popup_parts::Picture(b.Node(b.Root(), "Dim"), nullptr, kShade);
}

// Lays out its own dimmer, panel and header instead of using the titled frame. That gives it the
// dimmer's button, which is kept in HideDim for the popup.
void BuildRapidCat(Varnholt::ScreenBuilder& b, PopupRapidCat& popup) {
  engine::SceneObject& root = b.Root();
  engine::SceneObject& dim = b.Node(root, "Dimmer");
  popup_parts::Picture(dim, nullptr, popup_parts::kDimmer, true);
  popup.HideDim = &dim.AddComponent<engine::Button>();
  engine::SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered({kPanelWidth, 720.0f}));
  popup_parts::Picture(panel, nullptr, popup_parts::kPanel, true);
  // The offset of -52 is half the height of 104, so the header's top edge meets the panel's.
  engine::SceneObject& header =
      b.Node(panel, "Header", RectSpec::At({0.5f, 1.0f}, {kPanelWidth, 104.0f}, {0.0f, -52.0f}));
  popup_parts::Picture(header, nullptr, kEventHeader);
  LocalizedLabel(b.Node(header, "Title"), "str_event_rapidcat_title", 40.0f,
                 engine::Color::White());
  b.CloseButton(popup, header, RectSpec::At({1.0f, 0.5f}, {80.0f, 80.0f}, {-48.0f, 0.0f}));

  auto& cat = b.Node(panel, "Cat", RectSpec::At({0.5f, 1.0f}, {180.0f, 200.0f}, {0.0f, -230.0f}))
                  .AddComponent<engine::Image>();
  cat.SetSprite("Common", "Cat_Chef_Idle_1");
  cat.SetRaycastTarget(false);
  popup.StaffCountText =
      &Paragraph(b, panel, "StaffCountText",
                 RectSpec::At({0.5f, 1.0f}, {540.0f, 44.0f}, {0.0f, -355.0f}), 28.0f);
  popup.DescText = &Paragraph(b, panel, "DescText",
                              RectSpec::At({0.5f, 1.0f}, {540.0f, 80.0f}, {0.0f, -420.0f}), 26.0f);

  // The two ways to hire: an ad for a while, a purchase for good.
  engine::SceneObject& ad =
      b.Node(panel, "AdCard", RectSpec::At({0.5f, 0.0f}, {270.0f, 220.0f}, {-140.0f, 140.0f}));
  popup_parts::Picture(ad, nullptr, kCard);
  popup.ActiveTimeText = &Paragraph(
      b, ad, "ActiveTimeText", RectSpec::At({0.5f, 1.0f}, {250.0f, 100.0f}, {0.0f, -60.0f}), 22.0f);
  popup.AdsBtn =
      &CaptionButton(b, ad, "AdsBtn", RectSpec::At({0.5f, 0.0f}, {230.0f, 80.0f}, {0.0f, 50.0f}),
                     kBlue, "str_event_rapidcat_hire_ad");
  auto& adIcon = b.Node(popup.AdsBtn->Owner(), "AdIcon",
                        RectSpec::At({0.0f, 0.5f}, {48.0f, 48.0f}, {34.0f, 0.0f}))
                     .AddComponent<engine::Image>();
  adIcon.SetSprite("Common", "HUD_Icon_Ad");
  // The icon lies on the button, so it lets taps through to AdsBtn.
  adIcon.SetRaycastTarget(false);

  engine::SceneObject& buy =
      b.Node(panel, "BuyCard", RectSpec::At({0.5f, 0.0f}, {270.0f, 220.0f}, {140.0f, 140.0f}));
  popup_parts::Picture(buy, nullptr, kCard);
  auto& infinite =
      b.Node(buy, "Infinite", RectSpec::At({0.5f, 1.0f}, {90.0f, 90.0f}, {0.0f, -60.0f}))
          .AddComponent<engine::Image>();
  infinite.SetSprite("Common", "HUD_Icon_Infinite");
  infinite.SetRaycastTarget(false);
  // As with the promotion's purchase button, the label is left for a price and is handed over as
  // PriceText.
  popup.BuyBtn =
      &CaptionButton(b, buy, "BuyBtn", RectSpec::At({0.5f, 0.0f}, {230.0f, 80.0f}, {0.0f, 50.0f}),
                     kOrange, nullptr);
  popup.PriceText = popup.BuyBtn->Owner().FindChild("Label")->GetComponent<engine::Text>();
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

// Names the builder for this popup type. The type given here has to be the one the builder takes
// as its second parameter; the same holds for the registrations below.
void PopupEventMissionClear::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupEventMissionClear>(assets, Varnholt::UIBaseType::Popup,
                                                   &BuildMissionClear);
}

void PopupEventClearPromo::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupEventClearPromo>(assets, Varnholt::UIBaseType::Popup,
                                                 &BuildClearPromo);
}

void PopupEventRemaining::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupEventRemaining>(assets, Varnholt::UIBaseType::Popup,
                                                &BuildRemaining);
}

void PopupEventEnd::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupEventEnd>(assets, Varnholt::UIBaseType::Popup, &BuildEventEnd);
}

// Registered as a page, unlike the five popups above.
void PageEventDim::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PageEventDim>(assets, Varnholt::UIBaseType::Page, &BuildEventDim);
}

void PopupRapidCat::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupRapidCat>(assets, Varnholt::UIBaseType::Popup, &BuildRapidCat);
}
