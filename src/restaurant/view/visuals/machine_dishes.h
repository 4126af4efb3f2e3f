#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine
class InGameRestaurantSlot;
class InGameRestaurantStage;

// The dish each machine copy makes, drawn in the machine's window, so a player tells the
// machines of a floor apart by what they make. A copy waiting in its box shows the box alone.
class MachineDishes : public engine::Component {
 public:
  // Where the dish sits on the machine drawing (its window), in cells from the copy's centre,
  // and its size in cells.
  static constexpr float kLiftCells = -0.14f;
  static constexpr float kSizeCells = 0.42f;
  // Over the machine (drawn at the furniture's order + 1), under the actors.
  static constexpr int kOrder = 3;

  void Build(InGameRestaurantStage& stage);

  // The dish drawn on the copy, or null for a copy this floor does not show.
  const engine::SpriteRenderer* DishOf(const InGameRestaurantSlot& copy) const;

 protected:
  void LateUpdate(float deltaTime) override;

 private:
  struct Shown {
    const InGameRestaurantSlot* copy = nullptr;
    engine::SpriteRenderer* dish = nullptr;
  };
  std::vector<Shown> shown_;
};
