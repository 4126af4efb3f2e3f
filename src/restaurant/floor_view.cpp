/*
 * Draws the restaurant floor as sprites in the world and keeps them in step with the simulation,
 * which it reads but does not steer. Build runs first: it makes the fixed furniture, one sprite
 * per machine slot, a hidden arrow per line, the actor models and a camera sized to the floor.
 * After that LateUpdate re-reads the stage on each call, renames machine sprites by slot state,
 * hands the actors to FloorActorModels and places the cars. Machines and cars are matched to their
 * sprites by position in a list, so both sides must be walked in the same order.
 */
#include "restaurant/floor_view.h"

#include <algorithm>
#include <string>

#include "core/root/game_root.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/sprite_renderer.h"
#include "restaurant/car_customer.h"
#include "restaurant/customer.h"
#include "restaurant/in_game_restaurant.h"
#include "restaurant/in_game_restaurant_front.h"
#include "restaurant/in_game_restaurant_stage.h"
#include "restaurant/staff/i_staff.h"
#include "restaurant/visuals/floor_actor_models.h"
#include "ui/hud/hud_layout.h"

namespace {

constexpr const char* kAtlas = "Floor";
// Drawing order: the floor's furniture under the actors.
constexpr int kFurnitureOrder = 0;
constexpr int kActorOrder = 10;
// A line's pointer arrow stands over everything on the floor.
constexpr int kArrowOrder = kActorOrder + 5;
constexpr float kArrowSize = 0.9f;
constexpr float kCameraDepth = -10.0f;
// A car is longer than a cell is wide and fits its lane.
constexpr float kCarLength = 1.3f;
constexpr float kCarWidth = 0.8f;

// The switch has no default, so a state without a case of its own would show as an idle machine
// through the last return.
const char* MachineSprite(const InGameRestaurantSlot& slot) {
  switch (slot.state) {
    case InGameRestaurantSlot::State::Closed:
      return "Machine_Closed";
    case InGameRestaurantSlot::State::WaitOpen:
      return "Box";
    case InGameRestaurantSlot::State::Idle:
      return "Machine_Idle";
    case InGameRestaurantSlot::State::Process:
      return "Machine_Run";
    case InGameRestaurantSlot::State::Grow:
      return "Machine_Grow";
  }
  return "Machine_Idle";
}

}  // namespace

// The name serves twice, as the object's name and as the sprite's name in the atlas. Callers keep
// the returned sprite as a raw pointer in machines_ and cars_, so these objects must last as long
// as the view uses them.
engine::SpriteRenderer& FloorView::MakeSprite(const char* name, engine::Vec3 position,
                                              engine::Vec2 size, int order) {
  engine::SceneObject& object = GetRuntime().CreateObject(name, &Owner());
  object.SetPosition(position);
  auto& sprite = object.AddComponent<engine::SpriteRenderer>(kAtlas, name, size);
  sprite.SetSortingOrder(order);
  return sprite;
}

// Called for each machine on each update; this overload builds a std::string only when the name
// really changes.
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

void FloorView::BuildDriveThrough(const InGameRestaurantStage& stage) {
  const StageLayout& layout = stage.Layout;
  const InGameRestaurantFront* front = stage.GetFront();
  // A floor needs both a front and a lane in its layout; with either missing, no lane or window is
  // drawn.
  if (front == nullptr || !layout.driveThrough) {
    return;
  }
  const engine::Vec2 cell{layout.cellSize, layout.cellSize};
  for (const engine::GridCell c : layout.driveThrough->lane) {
    MakeSprite("Car_Lane", layout.WorldOf(c), cell, kFurnitureOrder);
  }
  MakeSprite("Drive_Window", front->Position, cell, kFurnitureOrder + 1);
  MakeSprite("Drive_Window", front->ValueEffectTrans, cell, kFurnitureOrder + 1);
}

void FloorView::Build(InGameRestaurantStage& stage) {
  // Kept as a raw pointer and read on each LateUpdate, so the stage has to outlive the view or the
  // view's last update.
  stage_ = &stage;
  const StageLayout& layout = stage.Layout;
  const engine::Vec2 cell{layout.cellSize, layout.cellSize};
  MakeSprite("Floor", {0.0f, 0.0f, 1.0f}, layout.GridWorldSize(), kFurnitureOrder - 1);
  for (const engine::GridCell c : layout.blocked) {
    MakeSprite("Wall", layout.WorldOf(c), cell, kFurnitureOrder);
  }
  for (const auto* list : {&stage.DeskList, &stage.SubDeskList}) {
    for (const auto& desk : *list) {
      MakeSprite("Desk", desk->Position, cell, kFurnitureOrder + 1);
    }
  }
  for (const auto& section : stage.PassSections) {
    MakeSprite("PassSection", section->Position, cell, kFurnitureOrder + 1);
  }
  for (const auto& line : stage.SlotList) {
    for (const auto& slot : line->Slots) {
      // The sprites are stored line by line and slot by slot with no key. LateUpdate walks the
      // same nesting, so a change of order here must be made there too.
      machines_.push_back(&MakeSprite("Machine_Idle", slot->Position, cell, kFurnitureOrder + 1));
    }
    // The line's pointer arrow, over the spot its panels stand on; shown on request only.
    engine::SpriteRenderer& arrow = MakeSprite("Machine_Navi_Arrow", line->UpgradeUItrans,
                                               {kArrowSize, kArrowSize}, kArrowOrder);
    arrow.Owner().SetActive(false);
    line->NaviArrow = arrow.Owner().GetHandle();
  }
  engine::SceneObject& actors = GetRuntime().CreateObject("Actors", &Owner());
  actors_ = engine::Handle<FloorActorModels>(&actors.AddComponent<FloorActorModels>());
  BuildDriveThrough(stage);
  // The world camera, framing the whole floor in the window's portrait shape between the HUD's
  // top and bottom bands, so no HUD button stands over the floor's edge.
  const GameRoot* root = GameRoot::Instance();
  const bool eventPlay = root != nullptr && root->CurGameType == GameType::Event;
  // Both bands become fractions of the screen height, and freeShare is what they leave for the
  // floor.
  const float topShare = HudLayout::TopBand(eventPlay) / HudLayout::kReferenceHeight;
  const float bottomShare = HudLayout::kBottomBand / HudLayout::kReferenceHeight;
  const float freeShare = 1.0f - topShare - bottomShare;
  const engine::Vec2 size = layout.GridWorldSize();
  const float aspect = static_cast<float>(engine::kDefaultScreenSize.width) /
                       static_cast<float>(engine::kDefaultScreenSize.height);
  // Half the camera's height must satisfy two limits, and the larger wins. For a floor 10 wide and
  // 12 high, bands of 0.15 and 0.10 and an aspect of 0.5, height asks for (6 + 0.3) / 0.75 = 8.4
  // and width for 5 / 0.5 + 1 = 11, so 11 is used.
  const float halfHeight = std::max((size.y / 2.0f + kBandMarginCells) / freeShare,
                                    size.x / 2.0f / aspect + kMarginCells);
  // The floor's centre (the world origin) on the middle of the free part of the screen.
  const float cameraY = (topShare - bottomShare) * halfHeight;
  // With bands of 0.15 and 0.10 and a half height of 11, cameraY is 0.55: the camera moves up, so
  // the floor appears lower, away from the larger top band.
  engine::SceneObject& cameraObject = GetRuntime().CreateObject("WorldCamera", &Owner());
  cameraObject.SetPosition({0.0f, cameraY, kCameraDepth});
  auto& camera = cameraObject.AddComponent<engine::CameraComponent>();
  camera.SetViewportPixels(engine::kDefaultScreenSize.width, engine::kDefaultScreenSize.height);
  camera.Camera().SetOrthographicSize(halfHeight);
  camera.MakeMain();
}

// Does nothing until Build has set the stage and the stage has a restaurant.
void FloorView::LateUpdate(float deltaTime) {
  static_cast<void>(deltaTime);
  InGameRestaurant* restaurant = stage_ == nullptr ? nullptr : stage_->Restaurant();
  if (restaurant == nullptr) {
    return;
  }
  std::size_t m = 0;
  for (const auto& line : stage_->SlotList) {
    for (const auto& slot : line->Slots) {
      // The bound covers slots that joined after Build: they have no sprite and are passed over.
      if (m < machines_.size()) {
        SetSpriteIfChanged(*machines_[m++], MachineSprite(*slot));
      }
    }
  }
  if (FloorActorModels* actors = actors_.Get()) {
    actors->Sync(*restaurant);
  }
  UpdateCars(*restaurant);
}

// Surplus sprites are switched off and kept for reuse, not destroyed: with three sprites and a
// count of one, the first stays active and the other two go dark. The name and size apply only to
// sprites made in this call.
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

// The n-th car in the customer list takes the n-th sprite. When a car leaves, the later ones move
// down to other sprites, which works because position, rotation and sprite name are all written
// again on each call.
void FloorView::UpdateCars(const InGameRestaurant& restaurant) {
  // The number of cars is the whole crowd less those who are not cars: five customers with three
  // walk-ins give two. It must agree with the filter in the loop below, or the index would run
  // past cars_.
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
    // The cast is unchecked and relies on the type test just above.
    const auto& car = static_cast<const CarCustomer&>(*guest);
    engine::SceneObject& object = cars_[c]->Owner();
    object.SetPosition(car.position);
    // The drawing faces right; the car turns to the way it last drove.
    object.SetRotation(car.Heading);
    SetSpriteIfChanged(*cars_[c], car.CharacterAddress);
    ++c;
  }
}
