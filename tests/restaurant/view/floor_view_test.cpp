#include "restaurant/view/floor_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/device/test_files.h"
#include "engine/render/svg_art.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant_pass_section.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/floor/stage_layout.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/scripted_player.h"
#include "restaurant/view/visuals/costume_equip.h"
#include "restaurant/view/visuals/dish_sprite.h"
#include "restaurant/view/visuals/floor_actor_models.h"
#include "restaurant/view/visuals/floor_tiles.h"
#include "ui/hud/hud_layout.h"

namespace {

using floor_testing::ShippedAssets;

constexpr int kDinerStage = 1;
constexpr int kRestaurantStage = 2;
constexpr int kGroupStage = 3;
constexpr int kDriveThruStage = 4;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<StageLayout> ShippedLayouts() {
  std::vector<StageLayout> layouts;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets() / "stages")) {
    if (entry.path().extension() != ".json") {
      continue;
    }
    StageLayoutResult parsed =
        ParseStageLayout(Read(entry.path()), entry.path().filename().string());
    EXPECT_TRUE(parsed.layout.has_value()) << parsed.error;
    if (parsed.layout) {
      layouts.push_back(std::move(*parsed.layout));
    }
  }
  return layouts;
}

// What the framing shows of the world on the reference screen.
engine::Rect ViewOf(const FloorView::Framing& framing) {
  const float aspect = static_cast<float>(engine::kDefaultScreenSize.width) /
                       static_cast<float>(engine::kDefaultScreenSize.height);
  return engine::Rect::FromCenter(framing.centre,
                                  {framing.halfHeight * aspect, framing.halfHeight});
}

float PixelsPerUnit(const FloorView::Framing& framing) {
  return static_cast<float>(engine::kDefaultScreenSize.height) / (2.0f * framing.halfHeight);
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  constexpr float kSlack = 1e-3f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.XMax() <= outer.XMax() + kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

// Every shipped floor, each kind among them, is framed whole between the HUD's bars, as large
// as the window's width allows; the first stage's cats come out larger than a framing of the
// whole grid gave them.
TEST(FloorViewFraming, EveryShippedFloorsPlacesFitBetweenTheHudBars) {
  const std::vector<StageLayout> layouts = ShippedLayouts();
  ASSERT_GE(layouts.size(), 21u);
  std::set<int> kinds;
  for (const StageLayout& layout : layouts) {
    SCOPED_TRACE(layout.fileName);
    kinds.insert(layout.type * 10 + (layout.groupDesks.empty() ? 0 : 1));
    const FloorView::Framing framing = FloorView::FrameUsedArea(layout);
    const engine::Rect used = FloorView::UsedArea(layout);
    const float ppu = PixelsPerUnit(framing);
    const engine::Rect view = ViewOf(framing);
    // The band the HUD leaves free, in world units.
    const float bandLow = view.y + HudLayout::kBottomBand / ppu;
    const float bandHigh = view.YMax() - HudLayout::kTopBand / ppu;
    const engine::Rect band{view.x, bandLow, view.width, bandHigh - bandLow};
    EXPECT_TRUE(Inside(used, band))
        << "used " << used.x << "," << used.y << " " << used.width << "x" << used.height;
    // Every seat, machine and lane cell is in it.
    for (const StageLayout::Desk& desk : layout.desks) {
      for (const engine::GridCell seat : desk.seats) {
        EXPECT_TRUE(band.ContainsWithEdges(layout.WorldOf(seat).XY()));
      }
    }
    if (layout.driveThrough) {
      for (const engine::GridCell lane : layout.driveThrough->lane) {
        EXPECT_TRUE(band.ContainsWithEdges(layout.WorldOf(lane).XY()));
      }
    }
    // No bigger than the band needs: the used area fills the width or the band's height.
    const bool fillsWidth =
        std::abs(used.width + 2.0f * FloorView::kFrameMarginCells * layout.cellSize - view.width) <
        1e-3f;
    const bool fillsBand =
        std::abs(used.height + 2.0f * FloorView::kFrameMarginCells * layout.cellSize -
                 band.height) < 1e-3f;
    EXPECT_TRUE(fillsWidth || fillsBand);
    if (layout.stage == kDinerStage) {
      // The whole grid with a cell of margin, as the floor was framed before.
      const engine::Vec2 grid = layout.GridWorldSize();
      const float wholeGrid =
          static_cast<float>(engine::kDefaultScreenSize.width) / (grid.x + 2.0f * layout.cellSize);
      EXPECT_GT(ppu * layout.cellSize, 1.05f * wholeGrid * layout.cellSize);
      EXPECT_GT(ppu * layout.cellSize, 45.0f) << "a cell of the first stage, in pixels";
    }
  }
  // A diner, a restaurant, a drive-through and a group-desk floor were among them.
  EXPECT_TRUE(kinds.count(10) && kinds.count(20) && kinds.count(30) && kinds.count(21));
}

// The view rectangle of a drawing ("0 0 64 80" gives 0.8).
std::optional<float> DrawingAspect(const engine::SvgArt& art, const std::string& sprite) {
  const engine::ArtResult<std::string> source = art.Source(sprite);
  if (!source.ok()) {
    return std::nullopt;
  }
  static const std::regex viewBox(R"re(viewBox="\s*[-\d.]+\s+[-\d.]+\s+([\d.]+)\s+([\d.]+)\s*")re");
  std::smatch match;
  if (!std::regex_search(*source.value, match, viewBox)) {
    return std::nullopt;
  }
  return std::stof(match[1].str()) / std::stof(match[2].str());
}

// The booted game with a world, as the window runs it: the floor builds its view.
class FloorViewTest : public floor_testing::FloorSession {
 protected:
  void SetUp() override {
    FloorSession::SetUp();
    world.emplace(session->Runtime());
  }
  void TearDown() override {
    FloorSession::TearDown();
    world.reset();
  }
  // Every machine line installed and out of its box, so the cats cook and carry.
  void OpenEveryMachine() {
    for (const auto& line : Floor().SlotList) {
      line->AddSlot();
      line->OpenAllBox();
    }
  }
  // The sprites the floor draws, inactive ones included.
  std::vector<engine::SpriteRenderer*> Sprites() {
    return Floor().Owner().GetComponentsInChildren<engine::SpriteRenderer>(true);
  }
  FloorActorModels& Models() {
    return *Floor().Owner().GetComponentsInChildren<FloorActorModels>(true).front();
  }

  std::optional<engine::World> world;
};

// Walls stand only on the cells the layout blocks without furniture; the desks, counters and
// machines draw over the floor, on cells no wall takes.
TEST_F(FloorViewTest, WallsStandOnlyWhereNoFurnitureIs) {
  for (const int stage : {kDinerStage, kRestaurantStage, kGroupStage, kDriveThruStage}) {
    SCOPED_TRACE(stage);
    Start(stage);
    const StageLayout& layout = Floor().Layout;
    std::set<std::pair<int, int>> furniture;
    for (const auto* desks : {&layout.desks, &layout.subDesks}) {
      for (const StageLayout::Desk& desk : *desks) {
        furniture.insert({desk.cell.x, desk.cell.y});
      }
    }
    for (const StageLayout::GroupDesk& group : layout.groupDesks) {
      furniture.insert({group.desk.cell.x, group.desk.cell.y});
    }
    for (const StageLayout::PassSection& section : layout.passSections) {
      furniture.insert({section.cell.x, section.cell.y});
    }
    for (const StageLayout::MachineLine& line : layout.machineLines) {
      for (const StageLayout::MachineCopy& copy : line.copies) {
        furniture.insert({copy.cell.x, copy.cell.y});
      }
    }
    std::set<std::pair<int, int>> blocked;
    for (const engine::GridCell c : layout.blocked) {
      blocked.insert({c.x, c.y});
    }
    const auto cellOf = [&layout](engine::Vec3 at) {
      const engine::Vec2 size = layout.GridWorldSize();
      return std::pair<int, int>{
          static_cast<int>(std::floor((at.x + size.x / 2.0f) / layout.cellSize)),
          static_cast<int>(std::floor((at.y + size.y / 2.0f) / layout.cellSize))};
    };
    int walls = 0;
    const auto tiles = Floor().Owner().GetComponentsInChildren<FloorTiles>(true);
    ASSERT_EQ(tiles.size(), 1u);
    const int floorOrder = tiles.front()->SortingOrder();
    int furnitureOrder = floorOrder - 1;
    for (const engine::SpriteRenderer* sprite : Sprites()) {
      const auto cell = cellOf(sprite->Owner().Position());
      if (sprite->Sprite() == "Wall") {
        ++walls;
        EXPECT_TRUE(blocked.count(cell)) << cell.first << "," << cell.second;
        EXPECT_FALSE(furniture.count(cell))
            << "a wall under furniture at " << cell.first << "," << cell.second;
      } else if (sprite->Sprite() == "Desk" || sprite->Sprite() == "PassSection") {
        furnitureOrder = sprite->SortingOrder();
      }
    }
    EXPECT_GT(furnitureOrder, floorOrder);
    // Only the drive-through's wall and curbs are walls; the other floors have none.
    if (layout.driveThrough) {
      EXPECT_GT(walls, 0);
    } else {
      EXPECT_EQ(walls, 0);
    }
  }
}

// The floor runs past the grid to every edge of the view, so the window shows floor behind the
// HUD instead of a floor's edge under its buttons.
TEST_F(FloorViewTest, TheFloorsTilesFillTheWholeView) {
  for (const int stage : {kDinerStage, kGroupStage, kDriveThruStage}) {
    SCOPED_TRACE(stage);
    Start(stage);
    const auto tiles = Floor().Owner().GetComponentsInChildren<FloorTiles>(true);
    ASSERT_EQ(tiles.size(), 1u);
    const std::optional<engine::Rect> covered = tiles.front()->WorldBounds();
    ASSERT_TRUE(covered.has_value());
    const engine::CameraComponent* camera = engine::World::MainCamera();
    ASSERT_NE(camera, nullptr);
    const engine::Vec2 low = camera->Camera().ScreenToWorld({0.0f, 0.0f});
    const engine::Vec2 high =
        camera->Camera().ScreenToWorld({static_cast<float>(engine::kDefaultScreenSize.width),
                                        static_cast<float>(engine::kDefaultScreenSize.height)});
    EXPECT_LE(covered->x, std::min(low.x, high.x));
    EXPECT_LE(covered->y, std::min(low.y, high.y));
    EXPECT_GE(covered->XMax(), std::max(low.x, high.x));
    EXPECT_GE(covered->YMax(), std::max(low.y, high.y));
  }
}

// Every sprite of a busy floor (furniture, cats with their pieces and dishes, guests, cars,
// group vehicles) keeps its drawing's own proportions.
TEST_F(FloorViewTest, EveryDrawingKeepsItsOwnAspect) {
  const engine::SvgArt art = engine::SvgArt::Open(ShippedAssets() / "art");
  for (const int stage : {kDinerStage, kGroupStage, kDriveThruStage}) {
    SCOPED_TRACE(stage);
    Start(stage);
    OpenEveryMachine();
    Floor().OpenGroup();
    Frames(40 * HeadlessFloor::kFramesPerSecond);
    std::set<std::string> checked;
    for (const engine::SpriteRenderer* sprite : Sprites()) {
      if (sprite->Sprite().empty()) {
        continue;
      }
      const std::optional<float> aspect = DrawingAspect(art, sprite->Sprite());
      ASSERT_TRUE(aspect.has_value()) << sprite->Sprite();
      const engine::Vec2 size = sprite->Quad().size;
      ASSERT_GT(size.y, 0.0f);
      EXPECT_NEAR(size.x / size.y, *aspect, 0.02f * *aspect)
          << sprite->Sprite() << " on " << sprite->Owner().Name();
      checked.insert(sprite->Sprite());
    }
    EXPECT_TRUE(checked.count("Desk") && checked.count("Machine_Idle")) << "the furniture was seen";

    EXPECT_TRUE(std::any_of(checked.begin(), checked.end(), [](const std::string& name) {
      return name.rfind("Cat_", 0) == 0;
    })) << "a cat was seen";
    // A guest waiting, in whichever look it wears.
    EXPECT_TRUE(std::any_of(checked.begin(), checked.end(), [](const std::string& name) {
      return name.ends_with("_WaitOrder") || name.ends_with("_WaitFood");
    })) << "a guest was seen";
  }
}

// A cat carrying a dish shows the dish's drawing (its line's menu icon) at its hand, with the
// critical mark when the dish is critical; a cat with empty paws shows none.
TEST_F(FloorViewTest, ACatCarryingADishShowsItAtItsHand) {
  Start(kDinerStage);
  OpenEveryMachine();
  const IStaff* carrier = nullptr;
  for (int frame = 0; frame < 120 * HeadlessFloor::kFramesPerSecond && carrier == nullptr;
       ++frame) {
    session->Frame();
    for (const IStaff* cat : Restaurant().activeWaiter) {
      carrier = cat->FoodInfo ? cat : carrier;
    }
  }
  ASSERT_NE(carrier, nullptr) << "no cat ever carried a dish";
  Frames(1);  // the view follows after the step
  for (const IStaff* cat : Restaurant().activeWaiter) {
    SCOPED_TRACE(cat->name);
    const FloorActorModels::Model* model = Models().ModelOf(*cat);
    ASSERT_NE(model, nullptr);
    const engine::SpriteRenderer* dish = model->food.Get();
    ASSERT_NE(dish, nullptr);
    EXPECT_EQ(dish->Owner().Name(), FloorActorModels::kFoodName);
    EXPECT_EQ(dish->Owner().ActiveInHierarchy(), cat->FoodInfo.has_value());
    if (cat->FoodInfo) {
      EXPECT_EQ(dish->Sprite(), DishSprite(Floor().StageIdx, cat->FoodInfo->itemIdx));
      EXPECT_EQ(dish->Sprite().rfind("Menu_Icon_", 0), 0u) << dish->Sprite();
      EXPECT_EQ(model->critical->ActiveInHierarchy(), cat->FoodInfo->isCritical);
      // Held out in the paw on the side the cat faces, beside its face, below the top of its
      // head (where the value label floats).
      const auto body = model->root->GetComponent<engine::SpriteRenderer>()->WorldBounds();
      const auto held = dish->WorldBounds();
      ASSERT_TRUE(body && held);
      EXPECT_TRUE(body->ContainsWithEdges(held->Center()));
      EXPECT_LT(held->YMax(), body->YMax());
      const bool facesLeft = model->root->LocalScale().x < 0.0f;
      EXPECT_EQ(held->Center().x < body->Center().x, facesLeft);
    }
  }
  // The same dish turned critical shows its mark; put down, the paws are empty again.
  IStaff& cat = *const_cast<IStaff*>(carrier);
  if (cat.FoodInfo) {
    cat.FoodInfo->isCritical = true;
    Models().Sync(Restaurant());
    EXPECT_TRUE(Models().ModelOf(cat)->critical->ActiveInHierarchy());
    const std::optional<Config::FoodInfo> carried = cat.FoodInfo;
    cat.FoodInfo.reset();
    Models().Sync(Restaurant());
    EXPECT_FALSE(Models().ModelOf(cat)->food->Owner().ActiveSelf());
    cat.FoodInfo = carried;
  }
}

// The newest portion lying on a counter shows there with its critical mark; a bare counter
// shows nothing.
TEST_F(FloorViewTest, ACounterShowsTheNewestPortionLyingOnIt) {
  Start(kRestaurantStage);
  ASSERT_FALSE(Floor().PassSections.empty());
  InGameRestaurantPassSection& counter = *Floor().PassSections.front();
  const auto counterSprites = [&] {
    std::vector<const engine::SpriteRenderer*> near;
    for (const engine::SpriteRenderer* sprite : Sprites()) {
      if (sprite->Sprite() != "PassSection" &&
          engine::Vec3::Distance(sprite->Owner().Position(), counter.Position) < 0.5f) {
        near.push_back(sprite);
      }
    }
    return near;
  };
  const auto shownDish = [&]() -> std::string {
    for (const engine::SpriteRenderer* sprite : counterSprites()) {
      if (sprite->Owner().ActiveInHierarchy() && sprite->Sprite().rfind("Menu_Icon_", 0) == 0) {
        return sprite->Sprite();
      }
    }
    return {};
  };
  const auto markShown = [&] {
    for (const engine::SpriteRenderer* sprite : counterSprites()) {
      if (sprite->Owner().ActiveInHierarchy() && sprite->Sprite() == "Effect_Sparkle") {
        return true;
      }
    }
    return false;
  };
  Frames(1);
  EXPECT_EQ(shownDish(), "");
  EXPECT_FALSE(markShown());
  Config::FoodInfo plain{1, engine::BigInteger(10), false};
  Config::FoodInfo critical{2, engine::BigInteger(30), true};
  counter.AddFood(plain);
  counter.ServeCompFood(1, plain.itemValue);
  Frames(1);
  EXPECT_EQ(shownDish(), DishSprite(Floor().StageIdx, 1));
  EXPECT_FALSE(markShown());
  counter.AddFood(critical);
  counter.ServeCompFood(2, critical.itemValue);
  Frames(1);
  EXPECT_EQ(shownDish(), DishSprite(Floor().StageIdx, 2));
  EXPECT_NE(DishSprite(Floor().StageIdx, 1), DishSprite(Floor().StageIdx, 2));
  EXPECT_TRUE(markShown());
  for (const Config::FoodInfo& food : {critical, plain}) {
    ASSERT_NE(counter.GetFood(food.itemIdx), nullptr);
    counter.GetCompFood(food.itemIdx, food.itemValue);
  }
  Frames(1);
  EXPECT_EQ(shownDish(), "");
  EXPECT_FALSE(markShown());
}

// The invited helper cat wears the helper's own costumes, one per part; the stage's other cats
// keep their bare look.
TEST_F(FloorViewTest, TheInvitedHelperCatWearsItsCostumes) {
  UserDataSystem& user = *FloorData::User();
  // Helper 1's costumes from the shipped table: hair 101, body 112, hand 123, at grades that
  // pick the basic and the top drawings.
  HelperInfoData entry;
  entry.Index = 1;
  entry.EquipCostumes = {std::make_shared<CostumeData>(-1, 123, 2, 1),
                         std::make_shared<CostumeData>(-2, 101, 7, 1),
                         std::make_shared<CostumeData>(-3, 112, 1, 1)};
  user.HelperData.InviteList = {entry};
  user.HelperData.InviteHelperProperty.Set(1);
  user.HelperData.ResetTime = TimeSystem::GetCurTime();
  Start(kDinerStage);
  Frames(1);
  const IStaff* helper = nullptr;
  const IStaff* own = nullptr;
  for (const IStaff* cat : Restaurant().activeWaiter) {
    helper = cat->isHelperStaff ? cat : helper;
    own = cat->bSelf ? cat : own;
  }
  ASSERT_NE(helper, nullptr);
  const CostumeEquip& helperLook = *Models().ModelOf(*helper)->costume.Get();
  const struct {
    Config::CostumeParts part;
    int idx;
    int grade;
  } worn[] = {{Config::CostumeParts::Hair, 101, 7},
              {Config::CostumeParts::Body, 112, 0},
              {Config::CostumeParts::Hand, 123, 0}};
  for (const auto& w : worn) {
    SCOPED_TRACE(w.idx);
    const CostumeEquip::CostumeItem* item = helperLook.Shown(w.part);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->costumeIdx, w.idx);
    EXPECT_EQ(item->costumeGrade, w.grade);
    ASSERT_FALSE(item->costumeItems.empty());
    EXPECT_TRUE(item->costumeItems.front()->ActiveInHierarchy());
  }
  if (own != nullptr && own != helper) {
    EXPECT_EQ(Models().ModelOf(*own)->costume->Shown(Config::CostumeParts::Body)->costumeIdx,
              static_cast<int>(Config::CostumeParts::Body))
        << "the own cat wears nothing the player has not equipped";
  }
  // Its time over, the helper leaves after its job, and its model goes with it: a cat made
  // later where it lived is dressed anew.
  EXPECT_EQ(Models().CatModelCount(), Restaurant().activeWaiter.size());
  const int stay = FloorData::DefineValue("invite_appear_timer", 0);
  ScriptedPlayer player;
  session->PlaySeconds(stay + 120, player);
  for (const IStaff* cat : Restaurant().activeWaiter) {
    ASSERT_FALSE(cat->isHelperStaff) << "the helper never left";
  }
  // One model per cat still there (the player's scripted buys may have brought more cats).
  EXPECT_EQ(Models().CatModelCount(), Restaurant().activeWaiter.size());
  ASSERT_NE(own, nullptr);
  EXPECT_NE(Models().ModelOf(*own), nullptr) << "the own cat keeps its model";
}

// What a draw list paints at a pixel: the colour of the last rectangle over it.
std::optional<engine::Color> ColourAt(const engine::DrawList& list, float x, float y) {
  std::optional<engine::Color> colour;
  for (const engine::DrawCommand* command : list.Sorted()) {
    if (const auto* fill = std::get_if<engine::FillRectCommand>(&command->body)) {
      if (fill->rect.Contains({x, y})) {
        colour = fill->color;
      }
    }
  }
  return colour;
}

// The tiles lie square for square under the grid: two cells a side, each square in its colour
// and its neighbours in the other, from the grid's lower-left corner, a seam between two cells
// and nothing outside; a palette without the tile colours keeps the shipped ones.
TEST(FloorTilesTest, EveryCellGetsItsTileAndNeighboursAlternate) {
  const FloorTiles::Look look = FloorTiles::ReadLook(ShippedAssets() / "art");
  FloorTiles tiles;
  // A 5 × 3 grid of unit cells, its lower-left corner at the world's origin; twenty pixels a
  // unit with the origin at pixel (100, 200): the grid spans x 100..200 and y 140..200.
  tiles.Set({0.0f, 0.0f, 5.0f, 3.0f}, 5, 3, look);
  const engine::ScreenMapping mapping{{0.0f, 0.0f}, {100.0f, 200.0f}, 20.0f};
  engine::DrawList list;
  tiles.Emit(list, mapping, {0, -1});
  const auto colourAt = [&list](float x, float y) { return ColourAt(list, x, y); };
  // Cells (column, row from the bottom) and whether their square is an even one.
  const struct {
    int column;
    int row;
    bool even;
  } cells[] = {{0, 0, true},  {1, 1, true}, {2, 0, false}, {3, 1, false}, {4, 0, true},
               {0, 2, false}, {2, 2, true}, {3, 2, true},  {4, 2, false}};
  for (const auto& cell : cells) {
    SCOPED_TRACE(cell.column * 10 + cell.row);
    const float x = 100.0f + 20.0f * static_cast<float>(cell.column) + 10.0f;
    const float y = 200.0f - 20.0f * static_cast<float>(cell.row) - 10.0f;
    const std::optional<engine::Color> colour = colourAt(x, y);
    ASSERT_TRUE(colour.has_value());
    EXPECT_EQ(colour->ToBytes(), (cell.even ? look.even : look.odd).ToBytes());
  }
  const std::optional<engine::Color> seam = colourAt(120.0f, 190.0f);
  ASSERT_TRUE(seam.has_value());
  EXPECT_EQ(seam->ToBytes(), look.seam.ToBytes()) << "the seam between columns 0 and 1";
  EXPECT_FALSE(colourAt(99.0f, 190.0f).has_value()) << "nothing outside the grid";
  EXPECT_FALSE(colourAt(201.0f, 190.0f).has_value());
  EXPECT_FALSE(colourAt(150.0f, 139.0f).has_value());
  EXPECT_NE(look.even.ToBytes(), look.odd.ToBytes());

  const engine::testing::TempFolder scratch;
  const std::filesystem::path& folder = scratch.Path();
  std::ofstream(folder / "palette.json") << R"({"tileA": "#102030"})";
  const FloorTiles::Look partial = FloorTiles::ReadLook(folder);
  EXPECT_EQ(partial.even.ToBytes(), engine::Color::FromBytes(0x10, 0x20, 0x30).ToBytes());
  EXPECT_EQ(partial.odd.ToBytes(), look.odd.ToBytes())
      << "the shipped colour where the palette has none";
}

// The room around the grid up to the surround is floor in the even squares' colour, and nothing
// is drawn past the surround.
TEST(FloorTilesTest, TheRoomAroundTheGridIsFloorUpToItsSurround) {
  const FloorTiles::Look look = FloorTiles::ReadLook(ShippedAssets() / "art");
  FloorTiles tiles;
  // The 5 × 3 grid of the test above, with a unit of floor around it on every side.
  tiles.Set({0.0f, 0.0f, 5.0f, 3.0f}, 5, 3, look, {-1.0f, -1.0f, 7.0f, 5.0f});
  const engine::ScreenMapping mapping{{0.0f, 0.0f}, {100.0f, 200.0f}, 20.0f};
  engine::DrawList list;
  tiles.Emit(list, mapping, {0, -1});
  const auto colourAt = [&list](float x, float y) { return ColourAt(list, x, y); };
  // Left, right, above and below the grid (which spans x 100..200 and y 140..200), and a corner.
  for (const engine::Vec2 at :
       {engine::Vec2{90.0f, 170.0f}, engine::Vec2{210.0f, 170.0f}, engine::Vec2{150.0f, 130.0f},
        engine::Vec2{150.0f, 210.0f}, engine::Vec2{85.0f, 215.0f}}) {
    SCOPED_TRACE(at.x * 1000.0f + at.y);
    const std::optional<engine::Color> colour = colourAt(at.x, at.y);
    ASSERT_TRUE(colour.has_value());
    EXPECT_EQ(colour->ToBytes(), look.even.ToBytes());
  }
  EXPECT_FALSE(colourAt(79.0f, 170.0f).has_value()) << "nothing past the surround";
  EXPECT_FALSE(colourAt(150.0f, 221.0f).has_value());
  const std::optional<engine::Rect> bounds = tiles.WorldBounds();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_FLOAT_EQ(bounds->x, -1.0f);
  EXPECT_FLOAT_EQ(bounds->YMax(), 4.0f);
}

}  // namespace
