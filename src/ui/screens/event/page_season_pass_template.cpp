/*
 * Builds the season pass page's object tree and the rows of its list. Build runs once per page and
 * fills the page's handles, while PassRow is stored in PassItem, so that DrawList can make rows
 * later, as many as the theme has missions. Buttons get no click handlers here:
 * PageSeasonPass::OnCreate attaches them through the handles, which therefore must be filled
 * before it runs.
 */
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/event/item_season_pass.h"
#include "ui/screens/event/page_season_pass.h"
#include "ui/screens/event/screen_parts.h"

namespace {

using Varnholt::RectSpec;
using namespace screen_parts;

constexpr float kHeaderHeight = 250.0f;
constexpr float kFooterHeight = 140.0f;
// Sets the row's real height and, through passItemHeight, the step SetList scrolls by. The two
// must stay equal, or the list would stop between rows.
constexpr float kRowHeight = 150.0f;
constexpr float kRowWidth = 680.0f;
constexpr float kCell = 118.0f;
constexpr engine::Color kGround{0.93f, 0.88f, 0.97f, 1.0f};
constexpr engine::Color kHeader{0.55f, 0.42f, 0.78f, 1.0f};
constexpr engine::Color kPremium{0.99f, 0.84f, 0.45f, 1.0f};
constexpr engine::Color kLockShade{0.2f, 0.15f, 0.25f, 0.55f};

// Puts a badge over the parent's upper right corner. At size 56 its centre lies about 18.7 inside
// both edges and half of it is 28, so it sticks out by about 9.3.
engine::SceneObject& Mark(Varnholt::ScreenBuilder& b, engine::SceneObject& parent, const char* name,
                          const char* sprite, float size) {
  engine::SceneObject& node =
      b.Node(parent, name, RectSpec::At({1.0f, 1.0f}, {size, size}, {-size / 3.0f, -size / 3.0f}));
  popup_parts::Picture(node, sprite, engine::Color::White());
  return node;
}

// Later children lie over earlier ones, so the order counts: the lock shade comes after the
// premium check, and Dim comes last to cover the whole row.
engine::SceneObject& PassRow(Varnholt::ScreenBuilder& b, engine::SceneObject& parent) {
  engine::SceneObject& row =
      b.Node(parent, "ItemSeasonPass", RectSpec::At({0.5f, 1.0f}, {kRowWidth, kRowHeight}));
  // Built inactive, as every row made while its list is up: the list shows it once it is set.
  row.SetActive(false);
  popup_parts::Picture(row, nullptr, kCard);
  auto& item = row.AddComponent<ItemSeasonPass>();
  // The text spans 15 to 315 from the row's left edge. The normal cell begins at 680 - 290 - 59 =
  // 331, so a wider text would run into it.
  item.MissionText = &Paragraph(
      b, row, "MissionText", RectSpec::At({0.0f, 0.5f}, {300.0f, 130.0f}, {165.0f, 0.0f}), 24.0f);
  item.NormalReward = &ArticleCell(b, row, "NormalReward",
                                   RectSpec::At({1.0f, 0.5f}, {kCell, kCell}, {-290.0f, 0.0f}));
  item.NormalCheck = &Mark(b, item.NormalReward->Owner(), "NormalCheck", "HUD_Icon_Done", 56.0f);
  item.PremiumReward =
      &ArticleCell(b, row, "PremiumReward",
                   RectSpec::At({1.0f, 0.5f}, {kCell, kCell}, {-100.0f, 0.0f}), kPremium);
  item.PremiumCheck = &Mark(b, item.PremiumReward->Owner(), "PremiumCheck", "HUD_Icon_Done", 56.0f);
  engine::SceneObject& lock = b.Node(item.PremiumReward->Owner(), "PremiumLock");
  popup_parts::Picture(lock, nullptr, kLockShade);
  popup_parts::Picture(b.Node(lock, "LockIcon", RectSpec::Centered({56.0f, 56.0f})),
                       "HUD_Icon_Lock", engine::Color::White());
  item.PremiumLock = &lock;
  // An empty node of 1 by 1: the item gets a live object for this handle, but nothing is drawn.
  item.CostumeInfoBtnObj =
      &b.Node(row, "CostumeInfoBtnObj", RectSpec::At({1.0f, 0.0f}, {1.0f, 1.0f}));
  engine::SceneObject& dim = b.Node(row, "Dim");
  popup_parts::Picture(dim, nullptr, kShade, false);
  // Gives the shade a single opacity that can be changed without touching its picture's colour.
  dim.AddComponent<engine::CanvasGroup>();
  item.Dim = &dim;
  return row;
}

void Build(Varnholt::ScreenBuilder& b, PageSeasonPass& page) {
  engine::SceneObject& root = b.Root();
  popup_parts::Picture(b.Node(root, "Ground"), nullptr, kGround, true);

  // The theme, the count, the time left and the pass banner.
  engine::SceneObject& header =
      b.Node(root, "Header",
             RectSpec::At({0.5f, 1.0f}, {720.0f, kHeaderHeight}, {0.0f, -kHeaderHeight / 2.0f}));
  popup_parts::Picture(header, nullptr, kHeader, true);
  page.SeasonalName = &popup_parts::Label(
      b.Node(header, "SeasonalName", RectSpec::At({0.5f, 1.0f}, {480.0f, 60.0f}, {0.0f, -44.0f})),
      38.0f, engine::Color::White());
  engine::SceneObject& close =
      b.Node(header, "HideBtn", RectSpec::At({1.0f, 1.0f}, {84.0f, 84.0f}, {-56.0f, -48.0f}));
  // Made by hand as an ordinary button because closing is not always just hiding: the click goes
  // to OnClickHide, which may lead to the map or the promo instead.
  popup_parts::Picture(close, "Common_Btn_Close", engine::Color::White(), true);
  page.HideBtn = &close.AddComponent<engine::Button>();
  page.MissionStatusText =
      &popup_parts::Label(b.Node(header, "MissionStatusText",
                                 RectSpec::At({0.0f, 1.0f}, {150.0f, 50.0f}, {95.0f, -110.0f})),
                          32.0f, engine::Color::White());
  engine::SceneObject& time =
      b.Node(header, "Time", RectSpec::At({1.0f, 1.0f}, {300.0f, 50.0f}, {-170.0f, -110.0f}));
  popup_parts::Picture(time, "HUD_Time_Pill", engine::Color::White());
  page.SeasonalRemainTime =
      &popup_parts::Label(b.Node(time, "SeasonalRemainTime"), 24.0f, popup_parts::kInk);
  // Column captions over the two rewards.
  LocalizedLabel(b.Node(header, "NormalCaption",
                        RectSpec::At({1.0f, 0.0f}, {150.0f, 40.0f}, {-290.0f, 30.0f})),
                 "str_event_pass_normal", 24.0f, engine::Color::White());
  engine::SceneObject& premium = b.Node(
      header, "PremiumCaption", RectSpec::At({1.0f, 0.0f}, {150.0f, 40.0f}, {-100.0f, 30.0f}));
  LocalizedLabel(premium, "str_event_pass_premium", 24.0f, kPremium);

  RectSpec viewRect = RectSpec::Stretch();
  // The view loses 390 in height and moves by (140 - 250) / 2 = -55. On a root 1280 high it is 890
  // tall, from 140 above the bottom to 250 below the top.
  viewRect.sizeDelta = {0.0f, -(kHeaderHeight + kFooterHeight)};
  viewRect.anchoredPosition = {0.0f, (kFooterHeight - kHeaderHeight) * 0.5f};
  const ScrollList list = VerticalList(b, root, "PassScroll", viewRect, 10.0f, {0, 0, 12, 12});
  page.PassScroll = &list.scroll;
  // Captures nothing and makes its own builder on the given parent, since DrawList calls it after
  // Build has returned and b may no longer exist.
  page.PassItem = [](engine::SceneObject& parent) -> engine::SceneObject& {
    Varnholt::ScreenBuilder rows(parent);
    return PassRow(rows, parent);
  };
  page.passItemHeight = kRowHeight;

  // The way in, the map and the pass for sale (or owned).
  engine::SceneObject& footer =
      b.Node(root, "Footer",
             RectSpec::At({0.5f, 0.0f}, {720.0f, kFooterHeight}, {0.0f, kFooterHeight / 2.0f}));
  popup_parts::Picture(footer, nullptr, popup_parts::kPanel, true);
  page.MapBtn = &CaptionButton(b, footer, "MapBtn",
                               RectSpec::At({0.0f, 0.5f}, {180.0f, 96.0f}, {115.0f, 0.0f}), kBlue,
                               "str_event_map");
  // Enter, purchase and the owned banner all end 20 from the footer's right edge and overlap, so
  // the page must show no more than one at a time. ShowPassState and OnCreate see to that.
  page.EnterBtn = &CaptionButton(b, footer, "EnterBtn",
                                 RectSpec::At({1.0f, 0.5f}, {240.0f, 96.0f}, {-140.0f, 0.0f}),
                                 kGreen, "str_event_enter");
  page.PurchaseBtn = &CaptionButton(b, footer, "PurchaseBtn",
                                    RectSpec::At({1.0f, 0.5f}, {380.0f, 96.0f}, {-210.0f, 0.0f}),
                                    kOrange, "str_event_pass_buy", 28.0f);
  engine::SceneObject& purchase = page.PurchaseBtn->Owner();
  // Takes 120 off the caption's width and moves it 55 to the left, making room for the price plate
  // on the right. The lookup relies on CaptionButton naming its text node "Label"; under another
  // name the result would be null.
  purchase.FindChild("Label")->GetComponent<engine::RectTransform>()->SetSizeDelta({-120.0f, 0.0f});
  purchase.FindChild("Label")->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
      {-55.0f, 0.0f});
  engine::SceneObject& price =
      b.Node(purchase, "Price", RectSpec::At({1.0f, 0.5f}, {120.0f, 70.0f}, {-68.0f, 0.0f}));
  popup_parts::Picture(price, nullptr, engine::Color{1.0f, 1.0f, 1.0f, 0.25f});
  page.PassPrice = &popup_parts::Label(b.Node(price, "PassPrice"), 26.0f, engine::Color::White());
  // Has the same place and size as the purchase button, so the banner takes over its spot once the
  // pass is owned.
  engine::SceneObject& owned =
      b.Node(footer, "PassObj", RectSpec::At({1.0f, 0.5f}, {380.0f, 96.0f}, {-210.0f, 0.0f}));
  popup_parts::Picture(owned, nullptr, kPremium);
  LocalizedLabel(b.Node(owned, "Label"), "str_event_pass_owned", 30.0f, popup_parts::kInk);
  page.PassObj = &owned;
  b.Animator(page, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Fade));
}

}  // namespace

// Ties the page type to Build; it has to run before the page is first opened.
void PageSeasonPass::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PageSeasonPass>(assets, Varnholt::UIBaseType::Page, &Build);
}
