/*
 * Chains two table lookups: stage and line give the machine row, and its menu index gives the menu
 * row with the icon. A missing table or row passes null down the chain and ends in an empty
 * string.
 */
#include "restaurant/view/visuals/dish_sprite.h"

#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/view/visuals/stage_art.h"

std::string DishSprite(int stageIdx, int machineLine) {
  const Varnholt::Tables* tables = FloorData::Tables();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  const auto* menus = tables == nullptr ? nullptr : tables->GetTable<Varnholt::Menu>();
  const auto* machine = machines == nullptr ? nullptr : machines->GetData(stageIdx, machineLine);
  const auto* menu =
      machine == nullptr || menus == nullptr ? nullptr : menus->GetData(machine->menu_idx());
  return menu == nullptr ? std::string() : StageArt::Sprite(menu->icon());
}
