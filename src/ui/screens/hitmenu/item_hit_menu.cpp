/*
 * Builds one cell of the dish grid and binds it to a machine of the stage. Create makes the hidden
 * cell with its frame, icon and name, OnCreate wires the button, and SetMenuIdx fills in the dish
 * and shows the cell only if the machine is installed. A tap goes from the button through
 * OnClickBtn to the OnClick callback with the stored machine number. SetDishSprite is static so
 * that other popups can show a dish on an image of their own.
 */
#include "ui/screens/hitmenu/item_hit_menu.h"

#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"

namespace {

using Varnholt::RectSpec;

// Whether the current stage has copies of that machine installed.
bool Installed(int slotIdx) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || root->UserData().CurMode == nullptr) {
    return false;
  }
  // The map stores pointers, so both the entry and what it points to are tested. An entry with a
  // SlotCount of 0 counts as not installed.
  const auto* slot = root->UserData().CurMode->GetStageData().SlotState.Find(slotIdx);
  return slot != nullptr && *slot != nullptr && (*slot)->SlotCount > 0;
}

}  // namespace

ItemHitMenu& ItemHitMenu::Create(engine::SceneObject& parent) {
  engine::SceneObject& row = parent.CreateChild("ItemHitMenu");
  Varnholt::ScreenBuilder::Place(row, RectSpec::Centered({kCellWidth, kCellHeight}));
  row.SetActive(false);
  ItemHitMenu& item = row.AddComponent<ItemHitMenu>();
  Varnholt::ScreenBuilder b(row);

  // The frame takes the top 150 units of the cell and the name the bottom 60, which together make
  // the 210 of kCellHeight.
  engine::SceneObject& frame =
      b.Node(row, "Frame", RectSpec::At({0.5f, 1.0f}, {150.0f, 150.0f}, {0.0f, -75.0f}));
  popup_parts::Picture(frame, "HUD_Frame_Dish", engine::Color::White(), true);
  item.Btn = &frame.AddComponent<engine::Button>();
  // No sprite yet: the dish is known only when SetMenuIdx runs.
  item.Icon = &popup_parts::Picture(b.Node(frame, "Icon", RectSpec::Centered({104.0f, 104.0f})),
                                    nullptr, engine::Color::White());
  // Long dish names take a second line under the frame.
  engine::Text& name = popup_parts::Label(
      b.Node(row, "Name", RectSpec::At({0.5f, 0.0f}, {140.0f, 60.0f}, {0.0f, 30.0f})), 21.0f,
      popup_parts::kInk);
  name.SetWrap(true);
  item.Name = &name;
  return item;
}

void ItemHitMenu::OnCreate() {
  if (engine::Button* button = Btn.Get()) {
    engine::Handle<ItemHitMenu> self(this);
    button->OnClick().AddListener([self] {
      if (ItemHitMenu* item = self.Get()) {
        item->OnClickBtn();
      }
    });
  }
}

void ItemHitMenu::SetDishSprite(engine::Image* icon, int menuIdx) {
  const auto* menus = UiTables::Table<Varnholt::Menu>();
  const Varnholt::MenuData* menu = menus != nullptr ? menus->GetData(menuIdx) : nullptr;
  if (menu == nullptr) {
    // An unknown menu row, such as -1, clears the picture, so a reused cell doesn't keep the dish
    // it showed before.
    SetImageSprite(icon, std::nullopt);
  } else if (Config* config = Config::Instance(); config != nullptr && Config::initStageImg) {
    SetImageSprite(icon, config->GetStageImg(menu->icon()));
  } else if (icon != nullptr) {
    // Before any stage atlas has loaded: the dish's drawing by its name.
    icon->SetSprite("Stage", std::string(menu->icon()));
  }
}

void ItemHitMenu::SetMenuIdx(int slotIdx, int menuIdx) {
  // Idx keeps the machine number, which is what a tap reports; menuIdx serves only to look up
  // picture and name.
  Idx = slotIdx;
  SetDishSprite(Icon.Get(), menuIdx);
  const auto* menus = UiTables::Table<Varnholt::Menu>();
  const Varnholt::MenuData* menu = menus != nullptr ? menus->GetData(menuIdx) : nullptr;
  if (engine::Text* name = Name.Get()) {
    name->SetText(menu != nullptr ? UiTables::Text(menu->name()) : std::string());
  }
  // Only dishes of installed machines can be chosen.
  const bool installed = Installed(slotIdx);
  // The active flag is touched only when it changes, so showing the popup again doesn't toggle
  // cells needlessly.
  if (Owner().ActiveSelf() != installed) {
    Owner().SetActive(installed);
  }
}

void ItemHitMenu::OnClickBtn() {
  // Without a callback the tap is dropped.
  if (OnClick) {
    OnClick(Idx);
  }
}
