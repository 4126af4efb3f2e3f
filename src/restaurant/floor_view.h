#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine
class FloorActorModels;
class InGameRestaurant;
class InGameRestaurantStage;

// The floor as the window shows it: sprites for the walls, desks, counters and machines, and the
// animated models of the guests and cats, moved to their actors after each step. A sprite's
// name says what it shows, so a placeholder's colour still tells states apart.
class FloorView : public engine::Component {
 public:
  // The room the camera leaves beside the floor, in cells.
  static constexpr float kMarginCells = 1.0f;
  // Above and below, the HUD's bands already keep the floor apart from the buttons.
  static constexpr float kBandMarginCells = 0.3f;

  void Build(InGameRestaurantStage& stage);

 protected:
  void LateUpdate(float deltaTime) override;

 private:
  engine::SpriteRenderer& MakeSprite(const char* name, engine::Vec3 position, engine::Vec2 size,
                                     int order);
  // Enough sprites for count actors; grows only when the crowd does.
  void EnsureSprites(std::vector<engine::SpriteRenderer*>& sprites, std::size_t count,
                     const char* name, engine::Vec2 size);
  static void SetSpriteIfChanged(engine::SpriteRenderer& sprite, const char* name);
  static void SetSpriteIfChanged(engine::SpriteRenderer& sprite, const std::string& name);
  // The drive-through's lane and windows, under the cars.
  void BuildDriveThrough(const InGameRestaurantStage& stage);
  // Cars are drawn apart from the walk-ins: larger, turned the way they drive.
  void UpdateCars(const InGameRestaurant& restaurant);

  InGameRestaurantStage* stage_ = nullptr;
  std::vector<engine::SpriteRenderer*> machines_;
  // The cats and guests, drawn and animated.
  engine::Handle<FloorActorModels> actors_;
  std::vector<engine::SpriteRenderer*> cars_;
};
