/*
 * Draws the floor's tiles, walls, desks, counters, machine copies, dishes and cars as sprites and
 * keeps them in step with the stage. Build makes the scene objects and the camera from the layout,
 * and LateUpdate then compares the stage's present state with what each record last showed, so
 * fades and growth start only on a change. The records hold plain pointers into the stage, so its
 * desks, counters and machine copies must stay in place while the view updates. UsedArea and
 * FrameUsedArea work from a layout alone and touch no scene object.
 */
#include "restaurant/view/floor_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "core/root/game_root.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/geometry/rect.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/scene_tweens.h"
#include "engine/scene/sprite_renderer.h"
#include "restaurant/floor/car_customer.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_pass_section.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/stage_layout.h"
#include "restaurant/view/camera/floor_camera.h"
#include "restaurant/view/visuals/dish_sprite.h"
#include "restaurant/view/visuals/floor_actor_models.h"
#include "restaurant/view/visuals/floor_tiles.h"
#include "restaurant/view/visuals/stage_art.h"
#include "ui/hud/hud_layout.h"

namespace {

constexpr const char* kAtlas = "Floor";
// Drawing order: the floor's furniture under the actors, a counter's dish on its counter.
constexpr int kFloorOrder = -1;
constexpr int kFurnitureOrder = 0;
// Counters are drawn at furniture order plus 1, so the dish at 2 lies on them and its critical
// mark at 3 on the dish, all still below the actors at 10.
constexpr int kDishOrder = kFurnitureOrder + 2;
constexpr int kActorOrder = 10;
// A line's pointer arrow stands over everything on the floor.
constexpr int kArrowOrder = kActorOrder + 5;
constexpr float kArrowSize = 0.9f;
constexpr float kCameraDepth = -10.0f;
// The desk and counter drawings are 3:2; a little wider than their cell, so a seated guest
// sits at the table's edge.
constexpr engine::Vec2 kDeskSize{1.2f, 0.8f};
// A car is longer than a cell is wide and fits its lane (the drawing is 65 × 40).
constexpr float kCarLength = 1.3f;
constexpr float kCarWidth = 0.8f;
// The dish lying on a counter, on its top, and its critical mark at the dish's corner.
constexpr float kCounterDishSize = 0.5f;
// This lift and the mark's offset are in cells and are multiplied by the cell size when placed:
// with cells 2 units wide, 0.12 becomes 0.24.
constexpr engine::Vec3 kCounterDishLift{0.0f, 0.12f, 0.0f};
constexpr float kCriticalMarkSize = 0.3f;
constexpr engine::Vec3 kCriticalMarkAt{0.22f, 0.34f, 0.0f};
constexpr const char* kCriticalSprite = "Effect_Sparkle";
// A desk's furniture fades in over this long as its box opens; a copy out of its box grows
// from this share of its size.
constexpr float kFurnitureFadeSeconds = 1.0f;
constexpr float kMachineShowFrom = 0.55f;
constexpr float kMachineShowSeconds = 0.35f;

const char* MachineSprite(const InGameRestaurantSlot& slot) {
  switch (slot.state) {
    case InGameRestaurantSlot::State::Closed:
      return "Machine_Closed";
    case InGameRestaurantSlot::State::WaitOpen:
      // Its box stands over it (the floor's boxes draw it).
      return "Machine_Closed";
    case InGameRestaurantSlot::State::Idle:
      return "Machine_Idle";
    case InGameRestaurantSlot::State::Process:
      return "Machine_Run";
    case InGameRestaurantSlot::State::Grow:
      return "Machine_Grow";
  }
  // Reached only by a state that has no case above, so a machine still gets a drawing.
  return "Machine_Idle";
}

// The cells that carry furniture: no wall is drawn under them.
std::unordered_set<engine::GridCell, engine::GridCellHash> FurnitureCells(
    const StageLayout& layout) {
  // Only the furniture's own cells go in, not seats, order spots or work spots, so a blocked cell
  // among those still gets a wall. A cell named twice counts once.
  std::unordered_set<engine::GridCell, engine::GridCellHash> cells;
  for (const auto* desks : {&layout.desks, &layout.subDesks}) {
    for (const StageLayout::Desk& desk : *desks) {
      cells.insert(desk.cell);
    }
  }
  for (const StageLayout::GroupDesk& group : layout.groupDesks) {
    cells.insert(group.desk.cell);
  }
  for (const StageLayout::PassSection& section : layout.passSections) {
    cells.insert(section.cell);
  }
  for (const StageLayout::MachineLine& line : layout.machineLines) {
    for (const StageLayout::MachineCopy& copy : line.copies) {
      cells.insert(copy.cell);
    }
  }
  if (layout.driveThrough) {
    cells.insert(layout.driveThrough->cell);
    cells.insert(layout.driveThrough->valueEffect);
  }
  return cells;
}

}  // namespace

// Takes the lowest and highest cell in each direction and grows the box by half a cell, because
// WorldOf gives cell centres. With centres one unit apart, cells (2, 1) and (5, 3) span 3 by 2
// between centres and give an area of 4 by 3.
engine::Rect FloorView::UsedArea(const StageLayout& layout) {
  bool any = false;
  engine::GridCell low{};
  engine::GridCell high{};
  const auto add = [&](engine::GridCell c) {
    // The first cell sets both corners. Starting from the default cell instead would stretch the
    // area to (0, 0) even where nothing stands there.
    low = any ? engine::GridCell{std::min(low.x, c.x), std::min(low.y, c.y)} : c;
    high = any ? engine::GridCell{std::max(high.x, c.x), std::max(high.y, c.y)} : c;
    any = true;
  };
  const auto addAll = [&](const std::vector<engine::GridCell>& cells) {
    for (const engine::GridCell c : cells) {
      add(c);
    }
  };
  const auto addDesk = [&](const StageLayout::Desk& desk) {
    add(desk.cell);
    addAll(desk.seats);
    addAll(desk.orderSpots);
  };
  for (const auto* desks : {&layout.desks, &layout.subDesks}) {
    for (const StageLayout::Desk& desk : *desks) {
      addDesk(desk);
    }
  }
  for (const StageLayout::GroupDesk& group : layout.groupDesks) {
    addDesk(group.desk);
    addAll(group.vehicleSeats);
  }
  for (const StageLayout::PassSection& section : layout.passSections) {
    add(section.cell);
    add(section.chefSpot);
    add(section.cashierSpot);
  }
  for (const StageLayout::MachineLine& line : layout.machineLines) {
    for (const StageLayout::MachineCopy& copy : line.copies) {
      add(copy.cell);
      add(copy.workSpot);
    }
  }
  addAll(layout.staffSpots);
  addAll(layout.cashierSpots);
  // Added without a condition, so even a layout with empty lists has one cell and the corners are
  // always set.
  add(layout.eventStaffSpot);
  if (layout.driveThrough) {
    addAll(layout.driveThrough->lane);
    add(layout.driveThrough->cell);
    add(layout.driveThrough->valueEffect);
  }
  const engine::Vec3 first = layout.WorldOf(low);
  const engine::Vec3 last = layout.WorldOf(high);
  const float half = layout.cellSize / 2.0f;
  return engine::Rect::FromMinMax({first.x - half, first.y - half}, {last.x + half, last.y + half});
}

FloorView::Framing FloorView::FrameUsedArea(const StageLayout& layout, bool eventPlay,
                                            engine::ScreenSize screen) {
  const engine::Rect used = UsedArea(layout);
  const float margin = kFrameMarginCells * layout.cellSize;
  // At least one cell each way, which keeps the divisions below away from zero for a tiny area.
  const float width = std::max(used.width + 2.0f * margin, layout.cellSize);
  const float height = std::max(used.height + 2.0f * margin, layout.cellSize);
  // A screen reported with no width or height counts as one pixel, so the scale stays above zero.
  const float screenWidth = static_cast<float>(std::max(1, screen.width));
  const float screenHeight = static_cast<float>(std::max(1, screen.height));
  // The HUD's bands scale with the screen's height, as the HUD's canvas does.
  const float scale = screenHeight / static_cast<float>(engine::kDefaultScreenSize.height);
  const float top = HudLayout::TopBand(eventPlay) * scale;
  const float bottom = HudLayout::kBottomBand * scale;
  // The area has to fit between the HUD's bands, not on the whole screen. If the bands take up all
  // of the height, one pixel is left so that the scale stays positive.
  const float band = std::max(1.0f, screenHeight - top - bottom);
  // The smaller ratio wins, so the area fits both ways and the other direction has room to spare.
  const float pixelsPerUnit = std::min(screenWidth / width, band / height);
  // The band's middle lies above the screen's (the bottom bar is the taller one); the camera
  // looks that far below the used area's centre.
  const float bandMiddleFromBottom = bottom + band / 2.0f;
  // Take a 1000 by 2000 screen with bands of 200 at the top and 400 at the bottom, and an area of
  // 10 by 7 units. The band is 1400 high, so the scale is min(100, 200) = 100 pixels per unit. The
  // band's middle is 400 + 700 = 1100 from the bottom, 100 above the screen's middle, so the
  // camera looks 1 unit below the centre.
  const float below = (bandMiddleFromBottom - screenHeight / 2.0f) / pixelsPerUnit;
  const engine::Vec2 centre = used.Center();
  // The half height covers the full screen, HUD bands included, since the camera draws behind
  // them: 2000 pixels at 100 per unit give 10.
  return {{centre.x, centre.y - below}, screenHeight / 2.0f / pixelsPerUnit};
}

// The name serves both as the object's name and as the key for its drawing, so it has to be one
// that StageArt knows. The object becomes a child of this view's owner.
engine::SpriteRenderer& FloorView::MakeSprite(const char* name, engine::Vec3 position,
                                              engine::Vec2 size, int order) {
  engine::SceneObject& object = GetRuntime().CreateObject(name, &Owner());
  object.SetPosition(position);
  auto& sprite = object.AddComponent<engine::SpriteRenderer>(kAtlas, StageArt::Sprite(name), size);
  sprite.SetSortingOrder(order);
  return sprite;
}

engine::SpriteRenderer& FloorView::MakeDish(engine::Vec3 position, float size) {
  engine::SceneObject& object = GetRuntime().CreateObject("Dish", &Owner());
  object.SetPosition(position);
  // No dish until a portion lies there.
  auto& sprite =
      object.AddComponent<engine::SpriteRenderer>(kAtlas, std::string(), engine::Vec2{size, size});
  sprite.SetSortingOrder(kDishOrder);
  return sprite;
}

// Called for machines on every update, so the string is built and the sprite set only when the
// name differs.
void FloorView::SetSpriteIfChanged(engine::SpriteRenderer& sprite, const char* name) {
  if (sprite.Sprite() != name) {
    sprite.SetSprite(std::string(name));
  }
}

void FloorView::SetSpriteIfChanged(engine::SpriteRenderer& sprite, const std::string& name) {
  if (sprite.Sprite() != name) {
    sprite.SetSprite(name);
  }
}

void FloorView::BuildFloorTiles(const StageLayout& layout, const Framing& framing) {
  engine::SceneObject& object = GetRuntime().CreateObject("Floor", &Owner());
  object.SetPosition({0.0f, 0.0f, 1.0f});
  auto& tiles = object.AddComponent<FloorTiles>();
  const engine::Vec2 size = layout.GridWorldSize();
  // The floor runs on past the grid to the edges of the view, wherever the player drags it, so
  // the window shows floor behind the HUD everywhere instead of the floor's edge under its
  // buttons.
  const float aspect = static_cast<float>(engine::kDefaultScreenSize.width) /
                       static_cast<float>(engine::kDefaultScreenSize.height);
  // Half the view's width and height, as FromCenter takes half sizes, plus one cell to spare at
  // each edge.
  const engine::Vec2 reach{framing.halfHeight * aspect + layout.cellSize,
                           framing.halfHeight + layout.cellSize};
  const engine::Rect bounds = engine::Rect::FromMinMax({layout.cameraMinX, layout.cameraMinY},
                                                       {layout.cameraMaxX, layout.cameraMaxY});
  const engine::Rect start = engine::Rect::FromCenter(framing.centre, reach);
  // The bounds limit the camera's centre, so they are widened by the reach to cover what it can
  // see, then joined with the opening view, which may start outside them. With a reach of 11,
  // bounds of -3 to 5 and a start at -6, the floor runs from min(-17, -14) = -17 to max(5, 16) =
  // 16.
  const engine::Rect view = engine::Rect::FromMinMax(
      {std::min(start.x, bounds.x - reach.x), std::min(start.y, bounds.y - reach.y)},
      {std::max(start.XMax(), bounds.XMax() + reach.x),
       std::max(start.YMax(), bounds.YMax() + reach.y)});
  tiles.Set(engine::Rect::FromCenter({0.0f, 0.0f}, size * 0.5f), layout.width, layout.height,
            FloorTiles::ReadLook(GetRuntime().GetAssets().AssetRoot() / "art",
                                 StageArt::RegionOf(stage_->StageIdx)),
            view);
  tiles.SetSortingOrder(kFloorOrder);
}

void FloorView::BuildWalls(const StageLayout& layout) {
  // Furniture can stand on blocked cells too; without this set a wall would be drawn in the same
  // place.
  const auto furniture = FurnitureCells(layout);
  const engine::Vec2 cell{layout.cellSize, layout.cellSize};
  for (const engine::GridCell c : layout.blocked) {
    if (furniture.count(c) == 0) {
      MakeSprite("Wall", layout.WorldOf(c), cell, kFurnitureOrder);
    }
  }
}

void FloorView::BuildDriveThrough(const InGameRestaurantStage& stage) {
  const StageLayout& layout = stage.Layout;
  const InGameRestaurantFront* front = stage.GetFront();
  // Both are needed: the layout gives the lane's cells and the front gives the two window
  // positions.
  if (front == nullptr || !layout.driveThrough) {
    return;
  }
  const engine::Vec2 cell{layout.cellSize, layout.cellSize};
  for (const engine::GridCell c : layout.driveThrough->lane) {
    MakeSprite("Car_Lane", layout.WorldOf(c), cell, kFurnitureOrder);
  }
  // One order above the lane, so the window stays on top where the two overlap.
  MakeSprite("Drive_Window", front->Position, cell, kFurnitureOrder + 1);
  MakeSprite("Drive_Window", front->ValueEffectTrans, cell, kFurnitureOrder + 1);
}

void FloorView::BuildCamera(const Framing& framing, bool eventPlay) {
  engine::SceneObject& cameraObject = GetRuntime().CreateObject("WorldCamera", &Owner());
  cameraObject.SetPosition({framing.centre.x, framing.centre.y, kCameraDepth});
  auto& camera = cameraObject.AddComponent<engine::CameraComponent>();
  // BuildFloorTiles works out its reach from this same width and height. Changing the shape only
  // here could let the view run past the floor's edge.
  camera.SetViewportPixels(engine::kDefaultScreenSize.width, engine::kDefaultScreenSize.height);
  camera.Camera().SetOrthographicSize(framing.halfHeight);
  camera.MakeMain();
  cameraObject.AddComponent<FloorCamera>().Build(camera,
                                                 stage_ == nullptr ? nullptr : stage_->Restaurant(),
                                                 {framing.centre, framing.halfHeight}, eventPlay);
}

// Runs once per view: the lists are added to and never cleared, so a second call would double the
// sprites.
void FloorView::Build(InGameRestaurantStage& stage) {
  // Set before the helpers run, because BuildFloorTiles and UpdateCounterDishes read the stage
  // index through it without a check.
  stage_ = &stage;
  const StageLayout& layout = stage.Layout;
  const engine::Vec2 cell{layout.cellSize, layout.cellSize};
  const engine::Vec2 desk{kDeskSize.x * layout.cellSize, kDeskSize.y * layout.cellSize};
  const GameRoot* root = GameRoot::Existing();
  // Without a game root the floor is framed as for normal play.
  const bool eventPlay = root != nullptr && root->CurGameType == GameType::Event;
  const FloorCamera::Framing play = FloorCamera::FrameForPlay(layout, eventPlay);
  const Framing framing{play.centre, play.halfHeight};
  BuildFloorTiles(layout, framing);
  BuildWalls(layout);
  for (const auto* list : {&stage.DeskList, &stage.SubDeskList}) {
    for (const auto& table : *list) {
      Furniture shown;
      shown.desk = table.get();
      shown.sprite = &MakeSprite("Desk", table->Position, desk, kFurnitureOrder + 1);
      // Recording the present state means a desk that is already open shows at once; only one that
      // opens later fades in.
      shown.open = table->IsOpend();
      shown.sprite->Owner().SetActive(shown.open);
      desks_.push_back(shown);
    }
  }
  const float dish = kCounterDishSize * layout.cellSize;
  const float mark = kCriticalMarkSize * layout.cellSize;
  for (const auto& section : stage.PassSections) {
    MakeSprite("PassSection", section->Position, desk, kFurnitureOrder + 1);
    CounterDish shown;
    shown.section = section.get();
    shown.dish = &MakeDish(section->Position + kCounterDishLift * layout.cellSize, dish);
    shown.critical =
        &MakeSprite(kCriticalSprite, section->Position + kCriticalMarkAt * layout.cellSize,
                    {mark, mark}, kDishOrder + 1);
    counterDishes_.push_back(shown);
  }
  for (const auto& line : stage.SlotList) {
    for (const auto& slot : line->Slots) {
      machines_.push_back({slot.get(),
                           &MakeSprite("Machine_Idle", slot->Position, cell, kFurnitureOrder + 1),
                           slot->isWaitOpen()});
    }
    // The line's pointer arrow, over the spot its panels stand on; shown on request only.
    engine::SpriteRenderer& arrow = MakeSprite("Machine_Navi_Arrow", line->UpgradeUItrans,
                                               {kArrowSize, kArrowSize}, kArrowOrder);
    arrow.Owner().SetActive(false);
    // The view keeps no pointer to the arrow and its updates leave it alone, so this handle is how
    // other code reaches it to show it.
    line->NaviArrow = arrow.Owner().GetHandle();
  }
  engine::SceneObject& actors = GetRuntime().CreateObject("Actors", &Owner());
  actors_ = engine::Handle<FloorActorModels>(&actors.AddComponent<FloorActorModels>());
  BuildDriveThrough(stage);
  BuildCamera(framing, eventPlay);
  // The critical marks were made with their sprite already set, so this first pass hides those
  // that have no critical dish to mark.
  UpdateCounterDishes();
}

void FloorView::LateUpdate(float deltaTime) {
  static_cast<void>(deltaTime);
  InGameRestaurant* restaurant = stage_ == nullptr ? nullptr : stage_->Restaurant();
  // Nothing is updated before Build has set the stage, or while the stage has no restaurant.
  if (restaurant == nullptr) {
    return;
  }
  UpdateMachines();
  UpdateDesks();
  UpdateCounterDishes();
  if (FloorActorModels* actors = actors_.Get()) {
    actors->Sync(*restaurant);
  }
  UpdateCars(*restaurant);
}

void FloorView::UpdateDesks() {
  for (Furniture& shown : desks_) {
    const bool open = shown.desk->IsOpend();
    // Acting only on a change keeps the fade from starting again on every update. A desk that
    // closes is hidden at once, with no fade.
    if (open == shown.open) {
      continue;
    }
    shown.open = open;
    shown.sprite->Owner().SetActive(open);
    if (open) {
      shown.sprite->SetAlpha(0.0f);
      engine::DoFade(*shown.sprite, 1.0f, kFurnitureFadeSeconds);
    }
  }
}

void FloorView::UpdateMachines() {
  for (Machine& shown : machines_) {
    SetSpriteIfChanged(*shown.sprite, StageArt::CachedSprite(MachineSprite(*shown.copy)));
    const bool waiting = shown.copy->isWaitOpen();
    // True only on the update where the copy stops waiting, so it grows once as it leaves its box.
    // A copy that was never seen waiting changes its drawing without growing.
    if (shown.waiting && !waiting) {
      engine::SceneObject& object = shown.sprite->Owner();
      constexpr engine::Vec3 kRest{1.0f, 1.0f, 1.0f};
      // DoScale is given only the end scale and the time, so the start is set here: the copy goes
      // from 0.55 to full size in 0.35 seconds.
      object.SetLocalScale(kRest * kMachineShowFrom);
      engine::DoScale(object, kRest, kMachineShowSeconds).SetEase(engine::Ease::OutQuart);
    }
    shown.waiting = waiting;
  }
}

void FloorView::UpdateCounterDishes() {
  for (CounterDish& shown : counterDishes_) {
    const Config::FoodInfo* food = shown.section->ShownFood();
    const int line = food == nullptr ? kNoDish : food->itemIdx;
    // The dish's sprite name is looked up only when another line's food lies there, not on every
    // update.
    if (line != shown.line) {
      shown.line = line;
      // An empty sprite draws nothing: a bare counter, or a line the tables do not know.
      shown.dish->SetSprite(line == kNoDish ? std::string() : DishSprite(stage_->StageIdx, line));
    }
    // Checked on every update, apart from the line, because a plain portion can give way to a
    // critical one of the same line. A dish without a drawing gets no mark, which would otherwise
    // float over a bare counter.
    const bool critical = food != nullptr && food->isCritical && !shown.dish->Sprite().empty();
    if (shown.critical->Owner().ActiveSelf() != critical) {
      shown.critical->Owner().SetActive(critical);
    }
  }
}

// The list grows to the count and never shrinks; spare sprites are hidden and used again. With
// three sprites and a count of 1, the last two are hidden, and a later count of 2 shows the second
// again without making a new object.
void FloorView::EnsureSprites(std::vector<engine::SpriteRenderer*>& sprites, std::size_t count,
                              const char* name, engine::Vec2 size) {
  while (sprites.size() < count) {
    sprites.push_back(&MakeSprite(name, {}, size, kActorOrder));
  }
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const bool used = i < count;
    if (sprites[i]->Owner().ActiveSelf() != used) {
      sprites[i]->Owner().SetActive(used);
    }
  }
}

void FloorView::UpdateCars(const InGameRestaurant& restaurant) {
  // Guests that are not cars are taken off the total: five guests of which three are not cars
  // leave 2. This test must match the one in the loop below, or the index there could run past the
  // sprites.
  const std::size_t cars =
      restaurant.activecustomer.size() -
      static_cast<std::size_t>(std::count_if(
          restaurant.activecustomer.begin(), restaurant.activecustomer.end(),
          [](const ICustomer* c) { return c->CustomerType != ICustomer::Type::Car; }));
  EnsureSprites(cars_, cars, "Car_Customer_1", {kCarLength, kCarWidth});
  std::size_t c = 0;
  for (const ICustomer* guest : restaurant.activecustomer) {
    if (guest->CustomerType != ICustomer::Type::Car) {
      continue;
    }
    // The type check above is what makes this cast valid.
    const auto& car = static_cast<const CarCustomer&>(*guest);
    engine::SceneObject& object = cars_[c]->Owner();
    object.SetPosition(car.position);
    // The drawing faces right; the car turns to the way it last drove.
    object.SetRotation(car.Heading);
    // A sprite belongs to a place in the list, not to one car. When the first car leaves, the
    // second takes over its sprite, so position, heading and drawing are all brought up to date
    // each time.
    SetSpriteIfChanged(*cars_[c], car.CharacterAddress);
    ++c;
  }
}
