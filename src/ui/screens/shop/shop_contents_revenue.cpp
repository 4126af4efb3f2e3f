/*
 * Runs the shop card that sells permanent double revenue. Build lays the card out and fills the
 * handles the other methods read; OnCreate ties the buy button to OnClickBuy, and Init shows or
 * hides the card from the owned product ids and the store's answer. A completed purchase refreshes
 * the boosts, hides the card and opens a toast. The product id is read from the shop table each
 * time it is needed, not kept in the section.
 */
#include "ui/screens/shop/shop_contents_revenue.h"

#include <algorithm>
#include <string>

#include "core/root/game_root.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/shop_tables.h"
#include "playerdata/user_data_system.h"
#include "systems/boost_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/shop/shop_look.h"
#include "ui/screens/shop/shop_section_frame.h"
#include "ui/screens/shop/store_price.h"

namespace {

using Varnholt::RectSpec;
using namespace shop_look;

// An unloaded table or a missing row gives an empty id. StoreProductOf answers that with no
// product, so Init then hides the card.
std::string RevenueProduct() {
  const auto* table = UiTables::Table<Varnholt::ShopEtc>();
  const auto* row = table != nullptr ? table->GetData(ShopSystem::MultiRevenue) : nullptr;
  return row != nullptr ? row->product_id() : std::string();
}

}  // namespace

// buyBtn has to be set before this runs, or the button gets no listener.
void ShopContentsRevenue::OnCreate() {
  if (engine::Button* buy = buyBtn.Get()) {
    buy->OnClick().AddListener([self = engine::Handle<ShopContentsRevenue>(this)] {
      if (ShopContentsRevenue* section = self.Get()) {
        section->OnClickBuy();
      }
    });
  }
}

void ShopContentsRevenue::Init() {
  const std::string product = RevenueProduct();
  GameRoot* root = GameRoot::Existing();
  // The conditional yields a temporary list, which the const reference keeps alive until Init
  // returns.
  const auto& ids = root != nullptr ? root->UserData().BuyInappIds : std::vector<std::string>{};
  const bool owned = std::find(ids.begin(), ids.end(), product) != ids.end();
  const auto offer = StoreProductOf(product);
  // Both conditions must hold: a product already owned stays hidden even while the store still
  // lists it.
  Owner().SetActive(!owned && offer.has_value());
  if (offer) {
    SetText(priceText.Get(), offer->localizedPriceString);
  }
}

void ShopContentsRevenue::OnClickBuy() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  // The purchase calls back later, when the section may be gone, so the callback holds a handle
  // and not a bare pointer.
  engine::Handle<ShopContentsRevenue> self(this);
  root->ShopSystem().InappPurchase(
      RevenueProduct(), ShopSystem::MultiRevenue, ShopSystem::InAppPurchaseLocation::shop, [self] {
        GameRoot* live = GameRoot::Existing();
        if (live == nullptr) {
          return;
        }
        live->BoostSystem().UpdateMultiRevenue();
        live->BoostSystem().UpdateBoostValue();
        // Only hiding the card depends on the section still being there; the boosts and the toast
        // are handled either way.
        if (ShopContentsRevenue* section = self.Get()) {
          section->Owner().SetActive(false);
        }
        live->UISystem().OpenUI<PopupToastmessage>(
            [](PopupToastmessage* toast) {
              if (toast != nullptr) {
                toast->Show(UiTables::Text("str_permanent_revenue"),
                            UiTables::Text("str_permanent_revenue_desc"));
              }
            },
            {}, true, -1);
      });
}

ShopContentsRevenue& ShopContentsRevenue::Build(Varnholt::ScreenBuilder& b,
                                                engine::SceneObject& parent) {
  // The empty title key leaves out the title band. The 660 by 180 card inside the 680 by 200 frame
  // leaves an edge of 10 on each side.
  engine::SceneObject& node = SectionFrame(b, parent, "ShopContentsRevenue", "", 200.0f);
  auto& section = node.AddComponent<ShopContentsRevenue>();
  engine::SceneObject& card = b.Node(node, "Card", RectSpec::Centered({660.0f, 180.0f}));
  Panel(card, kCard);
  Sprite(b.Node(card, "Icon", RectSpec::At({0.0f, 0.5f}, {140.0f, 140.0f}, {90.0f, 0.0f})),
         AnySprite("Shop_Money_L"));
  Label(b.Node(card, "Badge", RectSpec::At({0.0f, 0.5f}, {80.0f, 50.0f}, {130.0f, -40.0f})), 40.0f,
        kSale)
      .SetText("x2");
  KeyLabel(b.Node(card, "Title", RectSpec::At({0.0f, 0.5f}, {280.0f, 50.0f}, {320.0f, 34.0f})),
           "str_permanent_revenue", 28.0f, kInk);
  KeyLabel(b.Node(card, "Desc", RectSpec::At({0.0f, 0.5f}, {280.0f, 60.0f}, {320.0f, -30.0f})),
           "str_shop_revenue_desc", 20.0f, kInk);
  engine::SceneObject& buy =
      b.Node(card, "BuyBtn", RectSpec::At({1.0f, 0.5f}, {160.0f, 80.0f}, {-96.0f, 0.0f}));
  // This panel has to take the taps, because the price label on top of it lets them through.
  Panel(buy, kBuy, true);
  section.buyBtn = &buy.AddComponent<engine::Button>();
  section.priceText = &Label(b.Node(buy, "Price"), 28.0f, kLight);
  return section;
}
