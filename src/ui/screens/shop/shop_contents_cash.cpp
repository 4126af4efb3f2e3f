/*
 * Draws the gem packs and sells them through the in-app purchase call. InitList binds table rows
 * to prebuilt cards, and a card draws itself from its row and from whether its product id is among
 * the player's bought ids, which decides if the doubled offer shows. A tap goes through
 * clickAction to OnclickItem, which fixes the gem count before the purchase starts. The callback
 * handed to the purchase plays the gem effect and, for a first purchase, redraws the card and logs
 * an event.
 */
#include "ui/screens/shop/shop_contents_cash.h"

#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/shop_tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/shop/shop_look.h"
#include "ui/screens/shop/shop_section_frame.h"
#include "ui/screens/shop/store_price.h"

namespace {

using Varnholt::RectSpec;
using namespace shop_look;

constexpr int kCurrency = static_cast<int>(Config::RewardType::Currency);
constexpr int kGems = static_cast<int>(Config::CurrencyID::Cash);
// The count stands left of the doubled count while the first-purchase offer holds, and in the
// middle of the card once the pack was bought.
constexpr engine::Vec2 kCountBesidePromotion{-40.0f, -50.0f};
constexpr engine::Vec2 kCountAlone{0.0f, -50.0f};

const Varnholt::ShopCurrencyData* PackRow(int idx) {
  const auto* table = UiTables::Table<Varnholt::ShopCurrency>();
  return table != nullptr ? table->GetData(idx) : nullptr;
}

// Without a game root nothing counts as bought, so a card drawn then shows the first-purchase
// offer.
bool Bought(const std::string& productId) {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return false;
  }
  const auto& ids = root->UserData().BuyInappIds;
  return std::find(ids.begin(), ids.end(), productId) != ids.end();
}

}  // namespace

void ItemShopCash::OnCreate() {
  if (engine::Button* button = Btn.Get()) {
    // Resolved through a handle at each tap, so the listener does nothing once the card is gone.
    button->OnClick().AddListener([self = engine::Handle<ItemShopCash>(this)] {
      if (ItemShopCash* row = self.Get()) {
        row->OnClickItem();
      }
    });
  }
}

void ItemShopCash::Init(int idx) {
  // Must be set before DrawInfo, which finds its row through Idx.
  Idx = idx;
  DrawInfo();
}

void ItemShopCash::DrawInfo() {
  const Varnholt::ShopCurrencyData* row = PackRow(Idx);
  if (row == nullptr) {
    Owner().SetActive(false);
    return;
  }
  Owner().SetActive(true);
  SetText(Name.Get(), UiTables::Text(row->name()));
  SetImageSprite(Icon.Get(), ShopSprite(row->icon()));
  SetText(Count.Get(), std::to_string(row->gem_count()));
  // Uses the same function as OnclickItem, so the doubled count on the card and the one played
  // after the purchase cannot drift apart. It is filled in even for a bought pack, where its
  // parent object is hidden.
  SetText(PromotionCount.Get(), std::to_string(ShopSystem::GemPackGems(row->gem_count(), true)));
  SetText(Price.Get(), StorePriceText(row->product_id()));
  // Read at draw time only; a purchase shows on the card once DrawInfo runs again.
  const bool bought = Bought(row->product_id());
  for (const auto& object : PromotionObjs) {
    if (engine::SceneObject* mark = object.Get()) {
      mark->SetActive(!bought);
    }
  }
  if (engine::Text* count = Count.Get()) {
    // Size and place are written in both cases, because the same card is redrawn after its first
    // purchase: it goes from 28 at x -40 to 34 at x 0.
    count->SetFontSize(bought ? kBoughtCountFont : kPromotionCountFont);
    if (auto* place = count->Owner().GetComponent<engine::RectTransform>()) {
      place->SetAnchoredPosition(bought ? kCountAlone : kCountBesidePromotion);
    }
  }
}

void ItemShopCash::OnClickItem() {
  if (clickAction) {
    clickAction(Idx);
  }
}

void ShopContentsCash::InitList() {
  const auto* table = UiTables::Table<Varnholt::ShopCurrency>();
  // A missing table counts as 0 rows, so the cards are hidden below and table is not dereferenced.
  const int tableRows = table != nullptr ? static_cast<int>(table->DataList().size()) : 0;
  const int shown = RowsShown("ShopCurrency", tableRows, static_cast<int>(items.size()));
  engine::Handle<ShopContentsCash> self(this);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    ItemShopCash* item = items[static_cast<std::size_t>(i)].Get();
    if (item == nullptr) {
      continue;
    }
    if (i >= shown) {
      item->Owner().SetActive(false);
      continue;
    }
    // Hands over the row's idx, the key PackRow searches by, which need not equal the card's
    // position i.
    item->Init(table->DataList()[static_cast<std::size_t>(i)].idx());
    item->clickAction = [self](int idx) {
      if (ShopContentsCash* section = self.Get()) {
        section->OnclickItem(idx);
      }
    };
  }
}

void ShopContentsCash::OnclickItem(int itemIdx) {
  const Varnholt::ShopCurrencyData* row = PackRow(itemIdx);
  GameRoot* root = GameRoot::Existing();
  if (row == nullptr || root == nullptr) {
    return;
  }
  // Decided at the tap: the purchase adds the id before the grant runs.
  const bool isPromotion = !Bought(row->product_id());
  // Worked out here and captured as a number, because inside the callback the id is already in the
  // bought list and the pack would look like a repeat purchase.
  const int gems = ShopSystem::GemPackGems(row->gem_count(), isPromotion);
  // Copied so that the callback needs no pointer into the table.
  const int idx = row->idx();
  engine::Handle<ShopContentsCash> self(this);
  root->ShopSystem().InappPurchase(
      row->product_id(), idx, ShopSystem::InAppPurchaseLocation::shop,
      [self, gems, isPromotion, idx] {
        // Runs before the section is looked up, so the effect plays even if the section has gone
        // by the time the purchase completes.
        ProjectUtility::PlayGoodsEffect({}, kCurrency, kGems, engine::BigInteger(gems), true, {},
                                        0.0f, "", false, true);
        // A repeat purchase leaves the card as it is and earns no bonus event.
        if (!isPromotion) {
          return;
        }
        if (ShopContentsCash* section = self.Get()) {
          for (const auto& item : section->items) {
            // Finds the card by idx; its redraw sees the product id as bought and drops the
            // doubled count and the ribbon.
            if (item && item->Idx == idx) {
              item->DrawInfo();
            }
          }
        }
        // Fetched again instead of capturing root, as the callback can run after this function has
        // returned.
        GameRoot* live = GameRoot::Existing();
        if (live != nullptr && live->PluginSystem().AnalyticsProp) {
          IUserDataMode* mode = live->UserData().CurMode;
          // Stage 0 is logged when there is no current mode.
          const int stage = mode != nullptr ? mode->GetStageData().StageIdx : 0;
          live->PluginSystem().AnalyticsProp->AllEvent(
              IngameEventType::None, "m_purchase_gembonus",
              VhParameterList{{"stage", stage}, {"idx", idx}});
        }
      });
}

ShopContentsCash& ShopContentsCash::Build(Varnholt::ScreenBuilder& b, engine::SceneObject& parent) {
  constexpr int kColumns = 3;
  constexpr engine::Vec2 kCell{200.0f, 270.0f};
  // Rounds up to full lines: 6 cards in 3 columns give (6 + 2) / 3 = 2, so the section is 2 * 286
  // + 16 = 588 high plus its title.
  const int rows = (kRows + kColumns - 1) / kColumns;
  engine::SceneObject& node =
      SectionFrame(b, parent, "ShopContentsCash", "str_shop_section_gem",
                   kSectionTitleHeight + static_cast<float>(rows) * (kCell.y + 16.0f) + 16.0f);
  auto& section = node.AddComponent<ShopContentsCash>();
  for (int i = 0; i < kRows; ++i) {
    // Columns 0, 1 and 2 land at x -216, 0 and 216. The last card, i = 5, is in column 2 of the
    // second line, with its centre 16 + 135 + 286 = 437 below the title.
    const float x = (static_cast<float>(i % kColumns) - 1.0f) * (kCell.x + 16.0f);
    const float y = -kSectionTitleHeight - 16.0f - kCell.y / 2.0f -
                    static_cast<float>(i / kColumns) * (kCell.y + 16.0f);
    engine::SceneObject& card =
        b.Node(node, "ItemShopCash" + std::to_string(i), RectSpec::At({0.5f, 1.0f}, kCell, {x, y}));
    Panel(card, kCard, true);
    auto& row = card.AddComponent<ItemShopCash>();
    row.Name =
        &Label(b.Node(card, "Name", RectSpec::At({0.5f, 1.0f}, {190.0f, 40.0f}, {0.0f, -24.0f})),
               22.0f, kInk);
    row.Icon = &Sprite(b.Node(card, "Icon", RectSpec::Centered({110.0f, 110.0f}, {0.0f, 28.0f})),
                       std::nullopt);
    row.Count =
        &Label(b.Node(card, "Count", RectSpec::Centered({120.0f, 40.0f}, kCountBesidePromotion)),
               ItemShopCash::kPromotionCountFont, kInk);
    // The first purchase's double: the doubled count and a ribbon.
    engine::SceneObject& doubled =
        b.Node(card, "PromotionCount", RectSpec::Centered({90.0f, 36.0f}, {50.0f, -50.0f}));
    Panel(doubled, kSale);
    row.PromotionCount = &Label(b.Node(doubled, "Text"), 24.0f, kLight);
    // The text sits under this object, so switching the object off in DrawInfo hides the doubled
    // count with its panel.
    row.PromotionObjs.push_back(doubled.GetHandle());
    engine::SceneObject& ribbon = b.Node(
        card, "PromotionRibbon", RectSpec::At({0.0f, 1.0f}, {84.0f, 34.0f}, {44.0f, -60.0f}));
    Panel(ribbon, kGold);
    Label(b.Node(ribbon, "Text"), 22.0f, kInk).SetText("x2");
    row.PromotionObjs.push_back(ribbon.GetHandle());
    engine::SceneObject& buy =
        b.Node(card, "Btn", RectSpec::At({0.5f, 0.0f}, {170.0f, 56.0f}, {0.0f, 36.0f}));
    Panel(buy, kBuy, true);
    row.Btn = &buy.AddComponent<engine::Button>();
    row.Price = &Label(b.Node(buy, "Price"), 28.0f, kLight);
    // Position in items decides which table row InitList gives the card.
    section.items.emplace_back(&row);
  }
  return section;
}
