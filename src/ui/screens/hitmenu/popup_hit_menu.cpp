/*
 * Offers the dishes of the current stage's machines in a grid and makes the tapped one the
 * featured dish. Build lays out the panel with one first cell, OnCreate adds cells until there is
 * one per machine, and OnShowBefore pairs machines and cells by position and sets their callbacks.
 * A tap comes back through OnClickItem, which reports it, hands the machine number to
 * MainFoodSystem and hides the popup. StageMachines is read anew on each show, while the number of
 * cells stays as OnCreate left it.
 */
#include "ui/screens/hitmenu/popup_hit_menu.h"

#include <vector>

#include "core/root/game_root.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "platform/analytics_catalogue.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/main_food_system.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/hitmenu/item_hit_menu.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

constexpr int kColumns = 3;

int CurrentStage() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || root->UserData().CurMode == nullptr) {
    // -1 stands for no stage, when no game or mode is running.
    return -1;
  }
  return root->UserData().CurMode->GetStageData().StageIdx;
}

// The machine rows of the current stage, in the table's order.
std::vector<const Varnholt::StageMachineData*> StageMachines() {
  std::vector<const Varnholt::StageMachineData*> rows;
  const auto* machines = UiTables::Table<Varnholt::StageMachine>();
  const int stage = CurrentStage();
  if (machines == nullptr) {
    return rows;
  }
  for (const auto& row : machines->DataList()) {
    if (row.stage() == stage) {
      rows.push_back(&row);
    }
  }
  return rows;
}

// Only direct children are looked at, in child order, and hidden cells are included. That order is
// what ties a cell to its machine in OnShowBefore.
std::vector<ItemHitMenu*> Rows(engine::SceneObject* root) {
  std::vector<ItemHitMenu*> rows;
  if (root == nullptr) {
    return rows;
  }
  for (std::size_t i = 0; i < root->ChildCount(); ++i) {
    if (auto* item = root->Child(i).GetComponent<ItemHitMenu>()) {
      rows.push_back(item);
    }
  }
  return rows;
}

void Build(Varnholt::ScreenBuilder& b, PopupHitMenu& popup) {
  engine::SceneObject& panel =
      titled_popup::BuildFrame(b, popup, {{620.0f, 720.0f}, "str_popup_hitmenu_title", 40.0f})
          .panel;
  LocalizedLabel(
      b.Node(panel, "Desc", RectSpec::At({0.5f, 1.0f}, {540.0f, 100.0f}, {0.0f, -170.0f})),
      "str_popup_hitmenu_desc", 28.0f, kInk)
      .SetWrap(true);

  // The size fits the grid exactly: three cells of 170 with two gaps of 15 make 540, and two rows
  // of 210 with a gap of 20 make 440. A seventh machine would start a third row below this area.
  engine::SceneObject& menus =
      b.Node(panel, "MenuRoot", RectSpec::At({0.5f, 1.0f}, {540.0f, 440.0f}, {0.0f, -460.0f}));
  auto& grid = menus.AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize({ItemHitMenu::kCellWidth, ItemHitMenu::kCellHeight});
  grid.SetSpacing({15.0f, 20.0f});
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, kColumns);
  grid.SetChildAlignment(engine::UiAlignment::UpperCenter);
  popup.MenuRoot = menus.GetHandle();
  // This cell is a child of the grid like the others, so Rows counts it and it gets a dish too.
  popup.ItemObj = &ItemHitMenu::Create(menus);

  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupHitMenu::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupHitMenu>(assets, Varnholt::UIBaseType::Popup, &Build);
}

void PopupHitMenu::OnCreate() {
  UIBase::OnCreate();
  engine::SceneObject* root = MenuRoot.Get();
  if (root == nullptr) {
    return;
  }
  const std::size_t machines = StageMachines().size();
  // Counting starts from the cells already there: with five machines and the one from Build, four
  // are added. With no machines, that one cell remains, hidden.
  for (std::size_t count = Rows(root).size(); count < machines; ++count) {
    ItemHitMenu::Create(*root);
  }
  for (ItemHitMenu* row : Rows(root)) {
    row->Owner().SetActive(false);
  }
}

void PopupHitMenu::OnShowBefore() {
  UIBase::OnShowBefore();
  const std::vector<const Varnholt::StageMachineData*> machines = StageMachines();
  const std::vector<ItemHitMenu*> rows = Rows(MenuRoot.Get());
  engine::Handle<PopupHitMenu> self(this);
  // Stops at the shorter list, so a missing grid or a lack of cells leaves the remaining machines
  // out. SetMenuIdx runs for each pair, so a machine installed since the last show now appears.
  for (std::size_t i = 0; i < machines.size() && i < rows.size(); ++i) {
    rows[i]->SetMenuIdx(machines[i]->machine_num(), machines[i]->menu_idx());
    // The cell's callback reaches the popup through a handle and does nothing once the popup is
    // gone.
    rows[i]->OnClick = [self](int slotIdx) {
      if (PopupHitMenu* popup = self.Get()) {
        popup->OnClickItem(slotIdx);
      }
    };
  }
}

void PopupHitMenu::OnClickItem(int slotIdx) {
  // One dish per showing: a second tap while the popup hides would pick again.
  if (!IsOpen()) {
    return;
  }
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  // The event is sent before the choice is applied; without analytics the choice still goes
  // through.
  if (VhAnalyticsProp* analytics = root->PluginSystem().AnalyticsProp.get()) {
    const AnalyticsEvent event = analytics_catalogue::MarketingSelect(CurrentStage(), slotIdx);
    analytics->AllEvent(IngameEventType::None, event.name, event.args);
  }
  root->MainFoodSystem().SelectMainFood(slotIdx);
  Hide();
}
