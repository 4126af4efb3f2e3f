/*
 * Places a dish sprite over each machine copy of a stage and keeps its visibility in step with the
 * copy. Build records every pair in shown_, which DishOf searches and LateUpdate walks. The pairs
 * are raw pointers, so the copies and sprites must live as long as this component uses them.
 */
#include "restaurant/view/visuals/machine_dishes.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/scene/sprite_renderer.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/view/visuals/dish_sprite.h"

namespace {

constexpr const char* kAtlas = "Floor";

}  // namespace

void MachineDishes::Build(InGameRestaurantStage& stage) {
  const float cell = stage.Layout.cellSize;
  for (const auto& line : stage.SlotList) {
    // A line the tables do not know shows no dish rather than a wrong one.
    const std::string dish = DishSprite(stage.StageIdx, line->SlotGroupIdx);
    for (const auto& copy : line->Slots) {
      engine::SceneObject& object = GetRuntime().CreateObject("MachineDish", &Owner());
      object.SetPosition(copy->Position + engine::Vec3{0.0f, kLiftCells * cell, 0.0f});
      auto& sprite = object.AddComponent<engine::SpriteRenderer>(
          kAtlas, dish, engine::Vec2{kSizeCells * cell, kSizeCells * cell});
      sprite.SetSortingOrder(kOrder);
      shown_.push_back({copy.get(), &sprite});
    }
  }
  // Settles the visibility at once, so no dish stays active over a boxed copy until the first
  // update.
  LateUpdate(0.0f);
}

const engine::SpriteRenderer* MachineDishes::DishOf(const InGameRestaurantSlot& copy) const {
  for (const Shown& shown : shown_) {
    if (shown.copy == &copy) {
      return shown.dish;
    }
  }
  return nullptr;
}

// The check runs on this component, not on the dish objects, so it can also reactivate a hidden
// one. An empty sprite name keeps the dish hidden.
void MachineDishes::LateUpdate(float deltaTime) {
  static_cast<void>(deltaTime);
  for (const Shown& shown : shown_) {
    const bool visible = !shown.copy->isWaitOpen() && !shown.dish->Sprite().empty();
    if (shown.dish->Owner().ActiveSelf() != visible) {
      shown.dish->Owner().SetActive(visible);
    }
  }
}
