/*
 * Lays out the popup shown after a package purchase and fills it with the package's contents.
 * Build leaves two things in the popup for Set to use later: Root, the row that holds the cells,
 * and Item, which makes one more cell. Set therefore has to run after Build; it looks up the
 * package, adds missing cells and writes one content into each.
 */
#include "ui/screens/shop/popup_purchase_done.h"

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/shop_tables.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/shop/package_rows.h"
#include "ui/screens/shop/reward_cell_template.h"
#include "ui/screens/shop/shop_look.h"

namespace {

using Varnholt::RectSpec;
using namespace shop_look;

// Three cells and two gaps take 3 * 170 + 2 * 16 = 542, which fits the row's width of 580; more or
// wider cells need a wider row.
constexpr engine::Vec2 kCellSize{170.0f, 180.0f};
constexpr float kCellGap = 16.0f;

void Build(Varnholt::ScreenBuilder& b, PopupPurchaseDone& popup) {
  engine::SceneObject& root = b.Root();
  Panel(b.Node(root, "Dimmer"), kDimmer, true);
  engine::SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered({620.0f, 560.0f}));
  Panel(panel, kPage, true);
  engine::SceneObject& header =
      b.Node(panel, "Header", RectSpec::At({0.5f, 1.0f}, {620.0f, 100.0f}, {0.0f, -50.0f}));
  Panel(header, kHeader);
  KeyLabel(b.Node(header, "Title", RectSpec::Centered({560.0f, 90.0f})), "str_purchase_done_title",
           40.0f, kLight);
  KeyLabel(b.Node(panel, "Desc", RectSpec::At({0.5f, 1.0f}, {560.0f, 60.0f}, {0.0f, -140.0f})),
           "str_purchase_done_desc", 28.0f, kInk);
  // The cells stand side by side in the middle, however many the package has.
  engine::SceneObject& cells =
      b.Node(panel, "Root", RectSpec::Centered({580.0f, kCellSize.y}, {0.0f, 0.0f}));
  auto& row = cells.AddComponent<engine::HorizontalLayoutGroup>();
  row.SetSpacing(kCellGap);
  row.SetChildAlignment(engine::UiAlignment::MiddleCenter);
  popup.Root = cells.GetHandle();
  popup.Item = [](engine::SceneObject& parent) -> engine::SceneObject& {
    // Set calls this after Build has returned, so it captures nothing and makes its own builder
    // over the given parent.
    Varnholt::ScreenBuilder builder(parent);
    return BuildRewardCell(builder, parent, "Item", RectSpec::Centered(kCellSize), 96.0f, 30.0f)
        .Owner();
  };
  engine::SceneObject& ok =
      b.Node(panel, "OkBtn", RectSpec::At({0.5f, 0.0f}, {260.0f, 96.0f}, {0.0f, 80.0f}));
  Panel(ok, kBuy, true);
  KeyLabel(b.Node(ok, "Label"), "str_confirm", 36.0f, kLight);
  popup.closeBtn = &ok.AddComponent<engine::Button>();
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupPurchaseDone::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupPurchaseDone>(assets, Varnholt::UIBaseType::Popup, &Build);
}

void PopupPurchaseDone::Set(int PackageIdx) {
  const Varnholt::ShopPackageData* row = PackageRow(PackageIdx);
  engine::SceneObject* root = Root.Get();
  if (row == nullptr || root == nullptr) {
    engine::Log().error("purchase result: no package {} or no place for its cells", PackageIdx);
    return;
  }
  std::vector<ItemArticle*> cells = root->GetComponentsInChildren<ItemArticle>(true);
  for (ItemArticle* cell : cells) {
    cell->Owner().SetActive(false);
  }
  // Build makes no cell itself, so the first call adds kCells of them and later calls reuse those.
  // The list is read again after each addition, which is what ends the loop; an empty Item ends it
  // at once.
  while (cells.size() < static_cast<std::size_t>(kCells) && Item) {
    Item(*root);
    cells = root->GetComponentsInChildren<ItemArticle>(true);
  }
  const PackageElements elements = ElementsOf(*row);
  // Stops at the shorter list: with three cells, a package of five contents shows the first three.
  for (std::size_t k = 0; k < elements.size() && k < cells.size(); ++k) {
    const PackageElement& e = elements[k];
    cells[k]->Set(e.type, e.idx, e.grade, engine::BigInteger(e.count), e.icon);
  }
}
