#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine
class InGameRestaurantStage;
class Tip;

// What the floor view leaves to the customer groups and the tips: the group desks, each
// group's vehicle with its riders on board, and the tip jars of every desk and of the
// drive-through window with the sum they hold, moved after each step like the floor's; riders
// wear the looks the walk-ins have. A tap on a jar collects it.
class FloorGroupView : public engine::Component {
 public:
  void Build(InGameRestaurantStage& stage);

 protected:
  void LateUpdate(float deltaTime) override;

 private:
  struct Jar {
    Tip* tip = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
  };
  engine::SpriteRenderer& MakeSprite(const char* name, engine::Vec3 position, engine::Vec2 size,
                                     int order);
  // Draws the rider at that seat in the guest look it was given.
  void ShowLook(std::size_t rider, const std::string& look);

  InGameRestaurantStage* stage_ = nullptr;
  std::vector<engine::SpriteRenderer*> vehicles_;
  std::vector<engine::SpriteRenderer*> groupDesks_;
  // One per vehicle seat, in group order.
  std::vector<engine::SpriteRenderer*> riders_;
  // The look each rider sprite shows now.
  std::vector<std::string> riderLooks_;
  std::vector<Jar> jars_;
  // Past the first sync: a table that opens later fades in.
  bool built_ = false;
};
