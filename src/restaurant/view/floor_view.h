#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/geometry/rect.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine
class FloorActorModels;
class InGameRestaurant;
class InGameRestaurantDesk;
class InGameRestaurantPassSection;
class InGameRestaurantSlot;
class InGameRestaurantStage;
struct StageLayout;

// The floor as the window shows it: its tiles, sprites for the walls, desks, counters and machines,
// and the animated models of the guests and cats, moved to their actors after each step. A
// sprite's name says what it shows, so a placeholder's colour still tells states apart.
class FloorView : public engine::Component {
 public:
  // Room around the framed places, in cells.
  static constexpr float kFrameMarginCells = 0.25f;

  // Where the world camera looks and half the height it shows, in world units.
  struct Framing {
    engine::Vec2 centre;
    float halfHeight = 1.0f;
  };
  // The world rectangle of the places the stage uses: its desks with their seats and order
  // spots, machines and their work spots, counters, resting spots, the drive-through's lane and
  // windows and the group wing's desks and parked vehicles. The entrance and exit lie outside
  // it: guests walk in from the edge of the view.
  static engine::Rect UsedArea(const StageLayout& layout);
  // The used area as large as the screen allows, centred in the band the HUD's top and bottom
  // bars leave free (the top bar is taller in event play, with its mission strip).
  static Framing FrameUsedArea(const StageLayout& layout, bool eventPlay = false,
                               engine::ScreenSize screen = engine::kDefaultScreenSize);

  void Build(InGameRestaurantStage& stage);

 protected:
  void LateUpdate(float deltaTime) override;

 private:
  static constexpr int kNoDish = -1;
  struct CounterDish {
    const InGameRestaurantPassSection* section = nullptr;
    engine::SpriteRenderer* dish = nullptr;
    engine::SpriteRenderer* critical = nullptr;
    int line = kNoDish;  // the machine line of the dish shown
  };

  engine::SpriteRenderer& MakeSprite(const char* name, engine::Vec3 position, engine::Vec2 size,
                                     int order);
  // A sprite for a dish, empty until it shows one.
  engine::SpriteRenderer& MakeDish(engine::Vec3 position, float size);
  // Enough sprites for count actors; grows only when the crowd does.
  void EnsureSprites(std::vector<engine::SpriteRenderer*>& sprites, std::size_t count,
                     const char* name, engine::Vec2 size);
  static void SetSpriteIfChanged(engine::SpriteRenderer& sprite, const char* name);
  static void SetSpriteIfChanged(engine::SpriteRenderer& sprite, const std::string& name);
  // The floor's tiles, one per cell.
  void BuildFloorTiles(const StageLayout& layout, const Framing& framing);
  // Walls where the layout blocks a cell that no desk, counter, machine or window stands on.
  void BuildWalls(const StageLayout& layout);
  // The drive-through's lane and windows, under the cars.
  void BuildDriveThrough(const InGameRestaurantStage& stage);
  void BuildCamera(const Framing& framing);
  // The newest portion lying on each counter, with its critical mark.
  void UpdateCounterDishes();
  // Cars are drawn apart from the walk-ins: larger, turned the way they drive.
  void UpdateCars(const InGameRestaurant& restaurant);

  struct Furniture {
    const InGameRestaurantDesk* desk = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    bool open = false;
  };
  struct Machine {
    const InGameRestaurantSlot* copy = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    bool waiting = false;
  };
  // A desk's furniture shows only while the desk is open, fading in as its box opens.
  void UpdateDesks();
  // A copy out of its box pops up to its size.
  void UpdateMachines();

  InGameRestaurantStage* stage_ = nullptr;
  std::vector<Furniture> desks_;
  std::vector<Machine> machines_;
  std::vector<CounterDish> counterDishes_;
  // The cats and guests, drawn and animated.
  engine::Handle<FloorActorModels> actors_;
  std::vector<engine::SpriteRenderer*> cars_;
};
