/*
 * Draws the shop's gem-priced boost offers and carries out their purchase. InitList binds the
 * table's rows to prebuilt cards in order; a card looks its row up by idx when drawn, and
 * CloseGaps then packs the visible cards into the grid. A tap goes from the button through the
 * card's clickAction to the section's OnClickItem, which checks the gem balance, takes the price
 * and either plays the money effect or starts a token. Build creates the cards and fills items,
 * the list the other steps walk.
 */
#include "ui/screens/shop/shop_contents_boost.h"

#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/shop_tables.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/boost_token_data.h"
#include "playerdata/user_data_system.h"
#include "systems/boost_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_insufficient.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/boost/popup_boost_toast.h"
#include "ui/screens/shop/shop_look.h"
#include "ui/screens/shop/shop_section_frame.h"

namespace {

using Varnholt::RectSpec;
using namespace shop_look;

constexpr int kMoneyPack = 1;
constexpr int kCurrency = static_cast<int>(Config::RewardType::Currency);
constexpr int kGems = static_cast<int>(Config::CurrencyID::Cash);
constexpr int kMoney = static_cast<int>(Config::CurrencyID::Money);
// A token bought at up to this income percentage is the double one of the gem-use report; any
// stronger token is its bigger one. The report knows only those two token kinds.
constexpr int kDoubleTokenMultiple = 200;
constexpr int kSecondsPerMinute = 60;

// Null when there is no table; DrawInfo then hides the card and the section's OnClickItem does
// nothing.
const Varnholt::ShopBoostData* BoostRow(int idx) {
  const auto* table = UiTables::Table<Varnholt::ShopBoost>();
  return table != nullptr ? table->GetData(idx) : nullptr;
}

// What the gem-use report calls spending on this token row.
int TokenUseType(const Varnholt::ShopBoostData& row) {
  return static_cast<int>(row.boost_multiple() <= kDoubleTokenMultiple
                              ? VhAnalyticsProp::LogCostCashType::Shop_BoostTokenX2
                              : VhAnalyticsProp::LogCostCashType::Shop_BoostTokenX5);
}

}  // namespace

void ItemShopBoost::OnCreate() {
  if (engine::Button* button = Btn.Get()) {
    // The listener keeps a handle instead of a bare pointer and resolves it at each tap, so a tap
    // after the card is gone does nothing.
    button->OnClick().AddListener([self = engine::Handle<ItemShopBoost>(this)] {
      if (ItemShopBoost* row = self.Get()) {
        row->OnClickItem();
      }
    });
  }
}

void ItemShopBoost::Init(int idx) {
  Idx = idx;
  DrawInfo();
}

void ItemShopBoost::DrawInfo() {
  const Varnholt::ShopBoostData* row = BoostRow(Idx);
  if (row == nullptr) {
    Owner().SetActive(false);
    return;
  }
  SetText(Name.Get(), UiTables::Text(row->name()));
  SetImageSprite(Icon.Get(), ShopSprite(row->icon()));
  if (row->type() == kMoneyPack) {
    // The amount is worked out on every draw, so the card follows the player's current earnings
    // and not a value fixed in the table.
    const engine::BigInteger amount = ProjectUtility::GetOfflineValue(row->active_time());
    SetText(Time.Get(), Varnholt::Utility::CalculateMoneyToString(amount));
    // Hides the card at zero or less. CloseGaps reads this active flag, so the cards must be drawn
    // before it runs.
    Owner().SetActive(amount > engine::BigInteger(0));
  } else {
    // Whole minutes, rounded down: 1800 gives "30m" and 90 gives "1m".
    SetText(Time.Get(), std::to_string(row->active_time() / kSecondsPerMinute) + "m");
    Owner().SetActive(true);
  }
  SetText(Price.Get(), std::to_string(row->price()));
}

void ItemShopBoost::OnClickItem() {
  if (clickAction) {
    clickAction(Idx);
  }
}

void ShopContentsBoost::InitList() {
  const auto* table = UiTables::Table<Varnholt::ShopBoost>();
  // Without a table this is 0, so shown is 0 as well: the loop hides the cards and never reaches
  // the line that dereferences table.
  const int tableRows = table != nullptr ? static_cast<int>(table->DataList().size()) : 0;
  const int shown = RowsShown("ShopBoost", tableRows, static_cast<int>(items.size()));
  engine::Handle<ShopContentsBoost> self(this);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    ItemShopBoost* item = items[static_cast<std::size_t>(i)].Get();
    if (item == nullptr) {
      continue;
    }
    if (i >= shown) {
      item->Owner().SetActive(false);
      continue;
    }
    // Passes on the row's own idx, not the position i, because BoostRow looks rows up by idx.
    item->Init(table->DataList()[static_cast<std::size_t>(i)].idx());
    item->clickAction = [self](int idx) {
      if (ShopContentsBoost* section = self.Get()) {
        section->OnClickItem(idx);
      }
    };
  }
  // Has to follow the loop, which decides through Init and SetActive which cards are visible.
  CloseGaps();
}

// Looks the row up again at the tap. Both branches below take the price and log the spending, but
// under different report types, and the money branch returns before the token code.
void ShopContentsBoost::OnClickItem(int itemIdx) {
  const Varnholt::ShopBoostData* row = BoostRow(itemIdx);
  GameRoot* root = GameRoot::Existing();
  if (row == nullptr || root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  Varnholt::UISystem& ui = root->UISystem();
  // A balance equal to the price is enough: with 100 gems a price of 100 passes and 101 does not.
  if (user.Cash.Value() < row->price()) {
    if (ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::shop)) {
      ui.OpenUI<PopupInsufficient>({}, {}, true, -1);
    } else {
      ui.OpenUI<PopupToastmessage>(
          [](PopupToastmessage* toast) {
            if (toast != nullptr) {
              toast->Show("", UiTables::Text("str_toast_notenough_gem"));
            }
          },
          {}, true, -1);
    }
    return;
  }
  const engine::BigInteger price(row->price());
  if (row->type() == kMoneyPack) {
    // Computed anew at the tap, so it can differ from the amount the card showed when it was last
    // drawn.
    const engine::BigInteger amount = ProjectUtility::GetOfflineValue(row->active_time());
    const ItemShopBoost* first = items.empty() ? nullptr : items.front().Get();
    const engine::Vec3 from = first != nullptr ? first->Owner().Position() : engine::Vec3{};
    ProjectUtility::PlayGoodsEffect(from, kCurrency, kMoney, amount, false, {}, 0.0f, "", false,
                                    true);
    // The cost is booked as a negative gem reward: a price of 50 goes in as -50.
    user.SetReward(kCurrency, kGems, -price, true);
    ProjectUtility::ConsumeCashLog(
        row->price(), static_cast<int>(VhAnalyticsProp::LogCostCashType::Shop_BuyMoney));
    return;
  }
  // Seconds left on a running token of this row, or 0 if none runs. It is read before
  // AddTookenEndTime below, so the popup gets the time from before this purchase.
  int remain = 0;
  for (const auto& token : user.BoostTokenData) {
    if (token && token->TokenIdx == row->idx() && token->RemainTimeProperty.Value() > 0) {
      remain = token->RemainTimeProperty.Value();
    }
  }
  ui.OpenUI<PopupBoostToast>(
      [itemIdx, remain](PopupBoostToast* toast) {
        // Both values are captured by copy, so the callback does not depend on this function's
        // locals still being alive.
        if (toast != nullptr) {
          toast->ShowUseToken(itemIdx, remain);
        }
      },
      {}, true, -1);
  user.SetReward(kCurrency, kGems, -price, true);
  ProjectUtility::ConsumeCashLog(row->price(), TokenUseType(*row));
  root->BoostSystem().AddTookenEndTime(row->idx());
}

namespace {

constexpr int kColumns = 3;
constexpr engine::Vec2 kCell{200.0f, 250.0f};
constexpr float kGap = 16.0f;

engine::Vec2 CellPosition(int slot) {
  return {(static_cast<float>(slot % kColumns) - 1.0f) * (kCell.x + kGap),
          -kSectionTitleHeight - kGap - kCell.y / 2.0f -
              static_cast<float>(slot / kColumns) * (kCell.y + kGap)};
}

float SectionHeight(int shownRows) {
  // Rounds up to full lines: 4 cards give (4 + 2) / 3 = 2. The minimum of 1 keeps room for one
  // line even when no card is visible.
  const int lines = std::max(1, (shownRows + kColumns - 1) / kColumns);
  return kSectionTitleHeight + static_cast<float>(lines) * (kCell.y + kGap) + kGap;
}

}  // namespace

void ShopContentsBoost::CloseGaps() {
  // A money pack worth nothing is hidden; the rows after it move up into its place.
  int slot = 0;
  // Only visible cards use up a slot. If the second of six is hidden, the third to sixth take
  // slots 1 to 4 and slot ends at 5, which still needs two lines.
  for (const auto& item : items) {
    ItemShopBoost* row = item.Get();
    if (row == nullptr || !row->Owner().ActiveSelf()) {
      continue;
    }
    if (auto* rect = row->Owner().GetComponent<engine::RectTransform>()) {
      rect->SetAnchoredPosition(CellPosition(slot));
    }
    ++slot;
  }
  if (auto* rect = Owner().GetComponent<engine::RectTransform>()) {
    // Only the height follows the number of visible cards; the width is written back as it was.
    rect->SetSizeDelta({rect->SizeDelta().x, SectionHeight(slot)});
  }
}

ShopContentsBoost& ShopContentsBoost::Build(Varnholt::ScreenBuilder& b,
                                            engine::SceneObject& parent) {
  engine::SceneObject& node =
      SectionFrame(b, parent, "ShopContentsBoost", "str_shop_section_boost", SectionHeight(kRows));
  auto& section = node.AddComponent<ShopContentsBoost>();
  for (int i = 0; i < kRows; ++i) {
    engine::SceneObject& card = b.Node(node, "ItemShopBoost" + std::to_string(i),
                                       RectSpec::At({0.5f, 1.0f}, kCell, CellPosition(i)));
    Panel(card, kCard, true);
    auto& row = card.AddComponent<ItemShopBoost>();
    row.Name =
        &Label(b.Node(card, "Name", RectSpec::At({0.5f, 1.0f}, {190.0f, 40.0f}, {0.0f, -26.0f})),
               24.0f, kInk);
    // Created without a sprite, since the icon depends on the row and is set by DrawInfo.
    row.Icon = &Sprite(b.Node(card, "Icon", RectSpec::Centered({100.0f, 100.0f}, {0.0f, 20.0f})),
                       std::nullopt);
    row.Time = &Label(b.Node(card, "Time", RectSpec::Centered({190.0f, 34.0f}, {0.0f, -50.0f})),
                      26.0f, kHeader);
    engine::SceneObject& buy =
        b.Node(card, "Btn", RectSpec::At({0.5f, 0.0f}, {170.0f, 56.0f}, {0.0f, 36.0f}));
    Panel(buy, kPrice, true);
    row.Btn = &buy.AddComponent<engine::Button>();
    Sprite(b.Node(buy, "Gem", RectSpec::At({0.0f, 0.5f}, {40.0f, 40.0f}, {28.0f, 0.0f})),
           AnySprite("Common_Icon_Gem"));
    row.Price =
        &Label(b.Node(buy, "Price", RectSpec::At({0.0f, 0.5f}, {110.0f, 50.0f}, {105.0f, 0.0f})),
               28.0f, kLight);
    // The order here is the order in which InitList hands out table rows and CloseGaps hands out
    // slots.
    section.items.emplace_back(&row);
  }
  return section;
}
