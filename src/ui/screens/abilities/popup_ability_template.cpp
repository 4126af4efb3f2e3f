// The layout of the abilities popup on the 720 x 1280 reference canvas: a header with the title
// and the close button over a scrolling column of ability rows.

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/abilities/item_ability.h"
#include "ui/screens/abilities/popup_ability.h"

namespace {

using engine::SceneObject;
using Varnholt::RectSpec;
using namespace popup_parts;

// Tint for the title header, handed to BuildFrame; the list and row colours below it belong to
// this popup's own nodes.
constexpr engine::Color kHeader{0.40f, 0.62f, 0.86f, 1.0f};
constexpr engine::Color kListBack{0.86f, 0.90f, 0.95f, 1.0f};
constexpr engine::Color kRow{1.0f, 0.98f, 0.93f, 1.0f};
constexpr engine::Color kShadow{0.23f, 0.18f, 0.23f, 0.85f};
constexpr engine::Color kBuy{0.31f, 0.76f, 0.91f, 1.0f};
constexpr engine::Color kMaxInk{0.24f, 0.64f, 0.45f, 1.0f};

constexpr engine::Vec2 kPanelSize{660.0f, 1080.0f};
constexpr float kHeaderHeight = 100.0f;
// The width is what the list leaves free: 660 of panel less 40 for the scroll view's margins is
// 620, less 10 of column padding on each side is 600.
constexpr engine::Vec2 kRowSize{600.0f, 140.0f};
constexpr float kRowGap = 12.0f;
// The texts stand left of the button, which keeps the row's right end.
constexpr float kTextWidth = 290.0f;

// One ability: icon (under a dark silhouette and a lock while not owned), level, what it does
// and its value on the left; the buy button, or the maximum mark, on the right.
SceneObject& BuildRow(SceneObject& content) {
  // A row gets only its parent, so it makes a builder of its own instead of borrowing the one
  // Build works with.
  Varnholt::ScreenBuilder b(content);
  SceneObject& row = b.Node(content, "ItemAbility", RectSpec::At({0.0f, 1.0f}, kRowSize));
  // Built inactive: the row's component wires its button when it first comes alive, which
  // must wait until the button exists.
  row.SetActive(false);
  Picture(row, nullptr, kRow);
  // Added while the row is inactive; the handles below must all be filled before the row is
  // switched on at the end.
  auto& item = row.AddComponent<ItemAbility>();
  SceneObject& icon =
      b.Node(row, "Icon", RectSpec::At({0.0f, 0.5f}, {104.0f, 104.0f}, {66.0f, 0.0f}));
  item.Icon = &Picture(icon, nullptr, engine::Color::White());
  // Silhouette and padlock hang under this one node, so switching LockObj covers or uncovers the
  // icon in one step.
  SceneObject& lock = b.Node(icon, "LockObj");
  item.LockObj = lock.GetHandle();
  item.SilhouetteIcon = &Picture(b.Node(lock, "SilhouetteIcon"), nullptr, kShadow);
  Picture(b.Node(lock, "Lock", RectSpec::Centered({52.0f, 52.0f})), "HUD_Icon_Lock",
          engine::Color::White());

  // The three texts start at x 134, 16 past the icon's right edge (66 + 52 = 118). Measured from
  // the row's top they cover 12 to 48, 55 to 89 and 92 to 128, so they fit the 140 height without
  // touching.
  item.LevelText = &LeftLabel(
      b, row, "LevelText",
      RectSpec::At({0.0f, 1.0f}, {kTextWidth, 36.0f}, {134.0f, -30.0f}, {0.0f, 0.5f}), 26.0f, kInk);
  item.DescText =
      &LeftLabel(b, row, "DescText",
                 RectSpec::At({0.0f, 0.5f}, {kTextWidth, 34.0f}, {134.0f, -2.0f}, {0.0f, 0.5f}),
                 ItemAbility::kDescSize, kInk);
  item.ValueText = &LeftLabel(
      b, row, "ValueText",
      RectSpec::At({0.0f, 0.0f}, {kTextWidth, 36.0f}, {134.0f, 30.0f}, {0.0f, 0.5f}), 26.0f, kInk);

  // The button spans 438 to 588 of the 600 wide row; the texts end at 134 + 290 = 424, which
  // leaves a gap of 14.
  SceneObject& buy =
      b.Node(row, "Btn", RectSpec::At({1.0f, 0.5f}, {150.0f, 64.0f}, {-87.0f, 0.0f}));
  Picture(buy, nullptr, kBuy, true);
  item.Btn = &buy.AddComponent<engine::Button>();
  SceneObject& gem =
      b.Node(buy, "PriceIcon", RectSpec::At({0.0f, 0.5f}, {40.0f, 40.0f}, {28.0f, 0.0f}));
  Picture(gem, "Common_Icon_Gem", engine::Color::White());
  item.PriceIcon = gem.GetHandle();
  RectSpec priceRect = RectSpec::Stretch();
  // Keeps the price clear of the gem: the 150 wide button less 52 gives a 98 wide text, and the
  // shift of 22 places it from 48 to 146, starting just where the gem (8 to 48) ends.
  priceRect.sizeDelta = {-52.0f, 0.0f};
  priceRect.anchoredPosition = {22.0f, 0.0f};
  item.PriceText = &Label(b.Node(buy, "PriceText", priceRect), 28.0f, engine::Color::White());

  // Takes exactly the button's rectangle, because the two stand in for each other; it starts
  // hidden so that a new row does not show both.
  SceneObject& max =
      b.Node(row, "MaxObj", RectSpec::At({1.0f, 0.5f}, {150.0f, 64.0f}, {-87.0f, 0.0f}));
  LocalizedLabel(max, "str_max", 34.0f, kMaxInk);
  item.MaxObj = max.GetHandle();
  max.SetActive(false);
  // Everything the component refers to exists by now, so its first activation finds the button and
  // the texts.
  row.SetActive(true);
  return row;
}

void Build(Varnholt::ScreenBuilder& b, PopupAbility& popup) {
  const titled_popup::Frame frame = titled_popup::BuildFrame(b, popup,
                                                             {.panelSize = kPanelSize,
                                                              .titleKey = "str_popup_ability_title",
                                                              .header = kHeader,
                                                              .headerHeight = kHeaderHeight,
                                                              .titleWidth = 0.0f,
                                                              .closeInset = 50.0f});
  SceneObject& panel = frame.panel;

  RectSpec viewRect = RectSpec::Stretch();
  // Leaves a 20 margin on every side below the header: the view is 620 x 940, and moved down by
  // half the header's height it runs from 120 to 1060 of the 1080 high panel.
  viewRect.sizeDelta = {-40.0f, -(kHeaderHeight + 40.0f)};
  viewRect.anchoredPosition = {0.0f, -kHeaderHeight / 2.0f};
  SceneObject& view = b.Node(panel, "Scroll", viewRect);
  Picture(view, nullptr, kListBack, true);
  // Clips rows that have been scrolled past the view's edges; without it they would draw over the
  // header.
  view.AddComponent<engine::RectMask>();
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  SceneObject& content = b.Node(view, "Content");
  auto* contentRect = content.GetComponent<engine::RectTransform>();
  // Spans the view's width and hangs from its top edge. With the pivot at the top as well, a
  // growing column extends downwards and the first row stays in place.
  contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  contentRect->SetPivot({0.5f, 1.0f});
  contentRect->SetSizeDelta({0.0f, 0.0f});
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  column.SetSpacing(kRowGap);
  column.SetPadding({10.0f, 10.0f, 10.0f, 10.0f});
  column.SetChildAlignment(engine::UiAlignment::UpperCenter);
  // The column sets its own height from its rows, which gives the scroll its range. Six rows need
  // 6 x 140 + 5 x 12 + 20 = 920 and fit the 940 view; seven need 1072 and scroll.
  column.SetFitToContent(true);
  scroll.SetContent(contentRect);
  popup.Scroll = &scroll;
  // The template holds no rows; the popup gets this factory instead and can make one for each
  // ability under the parent it passes.
  popup.ScrollItem = [](SceneObject& parent) -> SceneObject& { return BuildRow(parent); };

  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupAbility::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupAbility>(assets, Varnholt::UIBaseType::Popup, &Build);
}
