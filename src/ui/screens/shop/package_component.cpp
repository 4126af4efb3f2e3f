/*
 * Shows one sale package and builds the views for it, in a small shop size and a large page size.
 * RegisterTemplates registers a builder for each address; BuildView creates the nodes and fills
 * the component's handles, and Set later writes a package row and its store product into them. The
 * time-limit text has two sources: Update counts daily packages down to midnight, while a
 * subscription made in Set feeds event packages. A host has to assign ClickCb after Set, because
 * Set clears it.
 */
#include "ui/screens/shop/package_component.h"

#include <fmt/format.h>

#include <charconv>
#include <string>
#include <system_error>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/shop_tables.h"
#include "systems/event_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/shop/package_rows.h"
#include "ui/screens/shop/reward_cell_template.h"
#include "ui/screens/shop/shop_look.h"
#include "ui/screens/shop/store_price.h"

namespace {

using Varnholt::RectSpec;
using namespace shop_look;

constexpr int kNoTimeLimit = 1;
constexpr int kDaily = 2;
constexpr int kEvent = 3;
constexpr float kHundred = 100.0f;

// Reads the number at the start of the text, independent of the locale. Empty text, text that
// begins with a currency sign and a number out of float's range all give 0; "4.99" gives 4.99.
float ParsePrice(const std::string& text) {
  float value = 0.0f;
  const char* begin = text.data();
  const auto [end, error] = std::from_chars(begin, begin + text.size(), value);
  return error == std::errc() ? value : 0.0f;
}

}  // namespace

std::string PackageComponent::BeforePrice(const std::string& currencyCode, float price,
                                          int offPercent) {
  float before = price;
  if (offPercent > 0 && offPercent < 100) {
    // Undoes the discount: 20 % off gives 20 / -100 + 1 = 0.8, so a price of 8 comes from 8 / 0.8
    // = 10. The bounds above keep the divisor between 0.01 and 0.99.
    before = price / (static_cast<float>(offPercent) / -kHundred + 1.0f);
  }
  // Code and number are joined without a space, so "USD" and 10 read "USD10.0".
  return fmt::format("{}{:.1f}", currencyCode, before);
}

void PackageComponent::OnCreate() {
  if (engine::Button* buy = BuyBtn.Get()) {
    buy->OnClick().AddListener([self = engine::Handle<PackageComponent>(this)] {
      if (PackageComponent* view = self.Get()) {
        view->OnClickBuy();
      }
    });
  }
}

void PackageComponent::OnDisable() {
  // Ends the event countdown while the view is disabled. Set is the one place that subscribes
  // again.
  eventDisposables.Clear();
}

void PackageComponent::Set(int packageIdx) {
  // Cleared even when the row turns out to be missing, so a reused view cannot run the callback
  // meant for its former package.
  ClickCb = {};
  packageIdx_ = packageIdx;
  Info = PackageRow(packageIdx);
  // Info stays null in this case; UpdateLimitTime and Update both test for that before they read
  // the package type.
  if (Info == nullptr) {
    return;
  }
  std::string priceText;
  float price = 0.0f;
  std::string currency;
  // The buy button shows the store's own localized string. The parsed number serves only to work
  // out the price before the discount.
  if (const auto product = StoreProductOf(Info->product_id())) {
    priceText = product->localizedPriceString;
    price = ParsePrice(product->localizedPrice);
    currency = product->isoCurrencyCode;
  }
  SetText(PriceText.Get(), priceText);
  SetText(PackageName.Get(), UiTables::Text(Info->name()));
  SetText(PackageDesc.Get(), UiTables::Text(Info->desc()));
  SetText(SaleText.Get(), fmt::format("{}%", Info->show_off_value()));
  SetText(BeforePriceText.Get(), BeforePrice(currency, price, Info->show_off_value()));
  const PackageElements elements = ElementsOf(*Info);
  for (int k = 0; k < kElements; ++k) {
    if (ItemArticle* cell = Items[static_cast<std::size_t>(k)].Get()) {
      const PackageElement& e = elements[static_cast<std::size_t>(k)];
      cell->Set(e.type, e.idx, e.grade, engine::BigInteger(e.count), e.icon);
    }
  }
  Varnholt::Utility::SetActiveCheck(limitTimeObj, Info->package_type() != kNoTimeLimit);
  if (Info->package_type() != kNoTimeLimit) {
    // Writes a daily package's text at once, without waiting for Update's first full second. For
    // an event package the call returns early and the subscription below supplies the text.
    UpdateLimitTime();
  }
  // A view can be set again for another package, and without this the earlier subscription would
  // go on writing into the same text.
  eventDisposables.Clear();
  GameRoot* root = GameRoot::Existing();
  if (Info->package_type() == kEvent && root != nullptr) {
    engine::Handle<PackageComponent> self(this);
    root->EventSystem()
        .EventTimeProperty
        .Subscribe([self](const int& seconds) {
          PackageComponent* view = self.Get();
          // Zero or negative seconds are skipped, so the last text written stays.
          if (view != nullptr && seconds > 0) {
            SetText(view->limitTimeText.Get(),
                    Varnholt::Utility::GetTimeStringFormattingShort(seconds));
          }
        })
        .AddTo(eventDisposables);
  }
}

void PackageComponent::OnClickBuy() {
  if (ClickCb) {
    ClickCb(packageIdx_);
  }
}

void PackageComponent::UpdateLimitTime() {
  if (Info == nullptr || Info->package_type() != kDaily) {
    return;
  }
  SetText(limitTimeText.Get(), Varnholt::Utility::GetTimeStringFormattingShort(
                                   SecondsToMidnight(TimeSystem::GetCurTime())));
}

void PackageComponent::Update(float frameTime) {
  if (Info == nullptr || Info->package_type() != kDaily) {
    return;
  }
  deltaTime += frameTime;
  if (deltaTime > 1.0f) {
    // The sum restarts from zero and drops the excess over one second, so refreshes come slightly
    // more than a second apart. No error builds up, because UpdateLimitTime takes the remaining
    // time from the game clock and not from this sum.
    deltaTime = 0.0f;
    UpdateLimitTime();
  }
}

// --- templates ---

namespace {

// The row whose template is at this address, for the picture the view is drawn with.
const Varnholt::ShopPackageData* RowAt(std::string_view address, bool shop) {
  // The flag chooses which of a row's two address columns is compared, and the first match wins.
  // With no table or no match the result is null, and BuildView then passes no sprite for the
  // picture.
  const auto* table = UiTables::Table<Varnholt::ShopPackage>();
  if (table == nullptr) {
    return nullptr;
  }
  for (const auto& row : table->DataList()) {
    if ((shop ? row.shop_prefab() : row.prefab()) == address) {
      return &row;
    }
  }
  return nullptr;
}

// The look of one size of the view: the shop's carousel page or the page's panel.
struct ViewLook {
  engine::Vec2 size;
  float titleFont;
  float descFont;
  float pictureSize;
  engine::Vec2 cellSize;
  float cellFont;
  float priceFont;
};

constexpr ViewLook kShopLook{{640.0f, 400.0f}, 34.0f, 22.0f, 150.0f,
                             {130.0f, 130.0f}, 24.0f, 32.0f};
constexpr ViewLook kPageLook{{640.0f, 980.0f}, 48.0f, 28.0f, 300.0f,
                             {180.0f, 190.0f}, 30.0f, 44.0f};

void BuildView(Varnholt::ScreenBuilder& b, const ViewLook& look, bool shop,
               std::string_view address) {
  engine::SceneObject& root = b.Root();
  Varnholt::ScreenBuilder::Place(root, RectSpec::Centered(look.size));
  auto& view = root.AddComponent<PackageComponent>();
  Panel(root, kCard);
  const Varnholt::ShopPackageData* row = RowAt(address, shop);
  const float w = look.size.x;
  const float h = look.size.y;
  // The band is the title font plus 30 high and is moved down by half of that from the top edge: a
  // font of 34 gives a height of 64 and an offset of -32.
  engine::SceneObject& band = b.Node(root, "TitleBand",
                                     RectSpec::At({0.5f, 1.0f}, {w, look.titleFont + 30.0f},
                                                  {0.0f, -(look.titleFont + 30.0f) / 2.0f}));
  Panel(band, kTitleBand);
  view.PackageName = &Label(b.Node(band, "PackageName"), look.titleFont, kLight);

  // The sale badge over the picture's corner.
  const float pictureY = shop ? 0.0f : h / 2.0f - look.titleFont - 30.0f - look.pictureSize / 2.0f;
  // In the shop the picture stands 24 in from the left edge: -640 / 2 + 150 / 2 + 24 = -221. On
  // the page it is centred across and lies right under the title band, at 980 / 2 - 48 - 30 - 300
  // / 2 = 262.
  const float pictureX = shop ? -w / 2.0f + look.pictureSize / 2.0f + 24.0f : 0.0f;
  engine::SceneObject& picture =
      b.Node(root, "Picture",
             RectSpec::Centered({look.pictureSize, look.pictureSize}, {pictureX, pictureY}));
  Sprite(picture, row != nullptr ? ShopSprite(row->icon()) : std::nullopt);
  engine::SceneObject& sale =
      b.Node(picture, "Sale", RectSpec::At({0.0f, 1.0f}, {96.0f, 48.0f}, {40.0f, -16.0f}));
  Panel(sale, kSale);
  view.SaleText = &Label(b.Node(sale, "SaleText"), 26.0f, kLight);

  // Only the page has room for a description; in the shop view PackageDesc is left unset.
  if (!shop) {
    view.PackageDesc =
        &Label(b.Node(root, "PackageDesc",
                      RectSpec::Centered({w - 60.0f, 70.0f},
                                         {0.0f, pictureY - look.pictureSize / 2.0f - 46.0f})),
               look.descFont, kInk);
  }

  // The three rewards in a row.
  const float cellsX = shop ? look.pictureSize / 2.0f + 12.0f : 0.0f;
  const float cellsY = shop ? 20.0f : -60.0f;
  const float gap = look.cellSize.x + 14.0f;
  // Using k - 1 puts the middle one of three cells on cellsX. In the shop cellsX is 150 / 2 + 12 =
  // 87 and the step is 130 + 14 = 144, so the centres are -57, 87 and 231. Another number of cells
  // would need another offset to stay centred.
  for (int k = 0; k < PackageComponent::kElements; ++k) {
    view.Items[static_cast<std::size_t>(k)] = &BuildRewardCell(
        b, root, "Item" + std::to_string(k + 1),
        RectSpec::Centered(look.cellSize, {cellsX + static_cast<float>(k - 1) * gap, cellsY}),
        look.cellSize.x * 0.55f, look.cellFont);
  }

  // The time limit above the price.
  engine::SceneObject& limit =
      b.Node(root, "limitTimeObj",
             RectSpec::At({0.5f, 0.0f}, {260.0f, 36.0f}, {cellsX, shop ? 130.0f : 230.0f}));
  Panel(limit, kHeader);
  view.limitTimeObj = limit.GetHandle();
  view.limitTimeText = &Label(b.Node(limit, "limitTimeText"), 22.0f, kLight);

  // The price before the discount, then the buy button with the store's price.
  view.BeforePriceText =
      &Label(b.Node(root, "BeforePriceText",
                    RectSpec::At({0.5f, 0.0f}, {260.0f, 34.0f}, {cellsX, shop ? 100.0f : 190.0f})),
             look.cellFont, kSale);
  // Shares cellsX with the time limit and the earlier price, so in the shop all three stand under
  // the middle reward, clear of the picture on the left.
  engine::SceneObject& buy =
      b.Node(root, "BuyBtn",
             RectSpec::At({0.5f, 0.0f}, {shop ? 240.0f : 340.0f, shop ? 70.0f : 100.0f},
                          {cellsX, shop ? 50.0f : 100.0f}));
  Panel(buy, kBuy, true);
  view.BuyBtn = &buy.AddComponent<engine::Button>();
  view.PriceText = &Label(b.Node(buy, "PriceText"), look.priceFont, kLight);
}

}  // namespace

void PackageComponent::RegisterTemplates(engine::Assets& assets) {
  for (int n = 1; n <= kPackageTemplates; ++n) {
    const std::string shopAddress = fmt::format("UI/Shop/ShopPackage_{}", n);
    // The builder keeps its own copy of the address, since it may run after the loop's string is
    // gone. The same string is the key by which RowAt finds the package's row.
    assets.RegisterTemplate(shopAddress, [shopAddress](engine::SceneObject& root) {
      Varnholt::ScreenBuilder b(root);
      BuildView(b, kShopLook, true, shopAddress);
    });
    const std::string pageAddress = fmt::format("UI/Page/PagePackage_{}", n);
    assets.RegisterTemplate(pageAddress, [pageAddress](engine::SceneObject& root) {
      Varnholt::ScreenBuilder b(root);
      BuildView(b, kPageLook, false, pageAddress);
    });
  }
}
