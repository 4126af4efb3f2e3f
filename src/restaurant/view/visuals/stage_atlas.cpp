#include "restaurant/view/visuals/stage_atlas.h"

#include <fmt/core.h>

#include <array>
#include <set>
#include <string_view>

#include "core/config.h"
#include "core/sprite_atlas.h"
#include "engine/assets/assets.h"
#include "engine/render/svg_art.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "restaurant/floor/car_customer.h"
#include "restaurant/floor/customer.h"

namespace {

// The families of drawings every floor shows, by the start of their names.
// The cats count among them: their frames and the pieces they wear ("Cat_", "CatPart_",
// "CatWear_"), so a region may dress its floor's cats as it furnishes its floor.
constexpr std::array<std::string_view, 15> kFloorFamilies{
    "Floor",         "Wall",  "Desk",     "PassSection",  "Pass_Counter",
    "Machine_",      "Food_", "Box",      "Drive_Window", "Car_Lane",
    "Group_Vehicle", "Tip",   "Customer", "Effect_",      "Cat"};

// A region's own drawing of a sprite: "<sprite>_Region<region>".
std::string RegionDrawing(std::string_view sprite, int region) {
  return fmt::format("{}_Region{}", sprite, region);
}

bool IsFloorSprite(std::string_view name) {
  for (const std::string_view family : kFloorFamilies) {
    if (name.starts_with(family)) {
      return true;
    }
  }
  return false;
}

// A drawing made as some region's own look of another sprite: "..._Region<digits>" at its end.
bool IsRegionDrawing(std::string_view name) {
  const std::size_t at = name.rfind("_Region");
  if (at == std::string_view::npos || at + 7 == name.size()) {
    return false;
  }
  for (std::size_t i = at + 7; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace StageAtlas {

std::string Address(int stageIdx) {
  return fmt::format("Atlas_Stage_{}", stageIdx);
}

std::shared_ptr<SpriteAtlas> Build(int stageIdx, const std::vector<std::string>& drawnSprites,
                                   const Varnholt::Tables* tables) {
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->name = Address(stageIdx);
  const std::set<std::string, std::less<>> drawn(drawnSprites.begin(), drawnSprites.end());
  const auto* stages = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageSet>();
  const Varnholt::StageSetData* row = stages == nullptr ? nullptr : stages->GetData(stageIdx);
  for (const std::string& name : drawnSprites) {
    if (!IsFloorSprite(name) || IsRegionDrawing(name)) {
      continue;
    }
    atlas->spriteNames.insert(name);
    if (row != nullptr) {
      if (std::string own = RegionDrawing(name, row->region()); drawn.count(own) != 0) {
        atlas->drawings.emplace(name, std::move(own));
      }
    }
  }
  const auto addWithPrefix = [&](const std::string& prefix) {
    for (auto it = drawn.lower_bound(prefix); it != drawn.end() && it->starts_with(prefix); ++it) {
      atlas->spriteNames.insert(*it);
    }
  };
  // The dishes the stage's machines make.
  if (const auto* machines =
          tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
      machines != nullptr) {
    const auto* menus = tables->GetTable<Varnholt::Menu>();
    for (const Varnholt::StageMachineData& machine : machines->DataList()) {
      const auto* menu = machine.stage() != stageIdx || menus == nullptr
                             ? nullptr
                             : menus->GetData(machine.menu_idx());
      if (menu != nullptr && drawn.count(menu->icon()) != 0) {
        atlas->spriteNames.insert(std::string(menu->icon()));
      }
    }
  }
  // The guests' looks (both play modes' names: a stage row serves the one it is played in),
  // and the cars' on a drive-through.
  for (int n = 1; n <= Customer::LookCount(row); ++n) {
    addWithPrefix(Customer::LookAddress(row, false, n) + "_");
    addWithPrefix(Customer::LookAddress(row, true, n) + "_");
  }
  if (row != nullptr && row->type() == static_cast<int>(Config::StageType::DriveThru)) {
    for (int n = 1; n <= CarCustomer::LookCount(row); ++n) {
      if (std::string car = CarCustomer::LookAddress(row, n); drawn.count(car) != 0) {
        atlas->spriteNames.insert(std::move(car));
      }
    }
  }
  return atlas;
}

void Register(engine::Assets& assets, int stageIdx) {
  assets.RegisterDataAsset<SpriteAtlas>(Address(stageIdx), [&assets, stageIdx] {
    const engine::SvgArt art = engine::SvgArt::Open(assets.AssetRoot() / "art");
    return Build(stageIdx, art.Names(), Varnholt::Tables::Instance());
  });
}

}  // namespace StageAtlas
