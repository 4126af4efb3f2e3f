// The shop page's template: the header, and the scroll holding the six sections in their type's
// order.

#include "engine/assets/assets.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/page_shop.h"
#include "ui/screens/shop/piggy_bank_component.h"
#include "ui/screens/shop/shop_content_suitcases.h"
#include "ui/screens/shop/shop_contents_boost.h"
#include "ui/screens/shop/shop_contents_cash.h"
#include "ui/screens/shop/shop_contents_package.h"
#include "ui/screens/shop/shop_contents_revenue.h"
#include "ui/screens/shop/shop_look.h"

namespace {

using engine::SceneObject;
using Varnholt::RectSpec;
using namespace shop_look;

// Sets both the header's height and the strip the scroll view leaves free for it.
constexpr float kHeaderHeight = 150.0f;

// A counter of the header: icon and amount on a dark pill.
engine::Text& Counter(Varnholt::ScreenBuilder& b, SceneObject& parent, const char* name, float x,
                      const char* icon) {
  // x is the pill's centre from the header's left edge: the 220-wide pills at 130 and 370 cover 20
  // to 240 and 260 to 480, which leaves a gap of 20.
  SceneObject& pill = b.Node(parent, name, RectSpec::At({0.0f, 0.0f}, {220.0f, 60.0f}, {x, 44.0f}));
  Panel(pill, {0.0f, 0.0f, 0.0f, 0.35f}, true);
  Sprite(b.Node(pill, "Icon", RectSpec::At({0.0f, 0.5f}, {52.0f, 52.0f}, {28.0f, 0.0f})),
         AnySprite(icon));
  return Label(b.Node(pill, "Text", RectSpec::At({0.0f, 0.5f}, {150.0f, 56.0f}, {135.0f, 0.0f})),
               30.0f, kLight);
}

// The handles set here are what PageShop's methods work through; the stacking of the sections is
// left to LayOutSections.
void Build(Varnholt::ScreenBuilder& b, PageShop& page) {
  SceneObject& root = b.Root();
  Panel(b.Node(root, "Background"), kPage, true);

  SceneObject& header =
      b.Node(root, "Header",
             RectSpec::At({0.5f, 1.0f}, {720.0f, kHeaderHeight}, {0.0f, -kHeaderHeight / 2.0f}));
  Panel(header, kHeader, true);
  KeyLabel(b.Node(header, "Title", RectSpec::At({0.5f, 1.0f}, {400.0f, 60.0f}, {0.0f, -40.0f})),
           "str_shop_title", 40.0f, kLight);
  page.MoneyText = &Counter(b, header, "Money", 130.0f, "Currency_Money");
  engine::Text& gems = Counter(b, header, "Cash", 370.0f, "Common_Icon_Gem");
  page.CashText = &gems;
  // The button goes on the text's parent, so the whole pill takes the tap and not just the number.
  page.CashBtn = &gems.Owner().Parent()->AddComponent<engine::Button>();
  // The multiplier in force, gold like the coins it multiplies; shown only while it counts.
  page.BoostValueText = &Label(b.Node(header, "BoostValueText",
                                      RectSpec::At({0.0f, 0.0f}, {120.0f, 60.0f}, {560.0f, 44.0f})),
                               34.0f, kGold);
  page.BoostValueText->Owner().SetActive(false);
  b.CloseButton(page, header, RectSpec::At({1.0f, 1.0f}, {76.0f, 76.0f}, {-48.0f, -44.0f}));

  // Shortened by the header's height and moved down by half of it, the view keeps its bottom edge
  // on the root's. In a root 1280 high it is 1130 high and starts 150 below the top.
  RectSpec viewRect = RectSpec::Stretch();
  viewRect.sizeDelta = {0.0f, -kHeaderHeight};
  viewRect.anchoredPosition = {0.0f, -kHeaderHeight / 2.0f};
  SceneObject& view = b.Node(root, "ShopScroll", viewRect);
  Panel(view, kPage, true);
  // Cuts off the sections where they scroll past the view's edges.
  view.AddComponent<engine::RectMask>();
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.SetHorizontal(false);
  SceneObject& content = b.Node(view, "Content");
  auto* contentRect = content.GetComponent<engine::RectTransform>();
  // Anchored and pivoted at the top, the content grows downwards, which the negative offsets of
  // LayOutSections rely on. Its height stays 0 until that method sets it.
  contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  contentRect->SetPivot({0.5f, 1.0f});
  contentRect->SetSizeDelta({0.0f, 0.0f});
  scroll.SetContent(contentRect);
  page.ShopScroll = &scroll;

  // Each index must equal its section's ShopContentsType value: OnShowAfter looks sections up by
  // it, UpdateBox expects the suitcases at 0, and LayOutSections stacks in this order.
  page.contents[0] = &ShopContentSuitCases::Build(b, content);
  page.contents[1] = &ShopContentsRevenue::Build(b, content);
  page.contents[2] = &ShopContentsPackage::Build(b, content);
  page.contents[3] = &ShopContentsPiggybank::Build(b, content);
  page.contents[4] = &ShopContentsBoost::Build(b, content);
  page.contents[5] = &ShopContentsCash::Build(b, content);
  // Left without a focus: an opener that names none gets the top of the scroll.
  b.Animator(page, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Fade));
}

}  // namespace

// Build sits in the unnamed namespace, so the template is reached from outside through this
// member.
void PageShop::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PageShop>(assets, Varnholt::UIBaseType::Page, &Build);
}
