#pragma once

#include <string_view>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"
#include "restaurant/view/floor_sound.h"

class InGameRestaurantSlotGroup;
class InGameRestaurantStage;

// What the player hears and sees flash on the floor as things happen there: the floor's events
// turned into positional sounds and effects, and a burst over a machine line at each of its
// level values. Each actor keeps its own sound spot, as it did when it sounded itself.
class FloorFeedback : public engine::Component {
 public:
  void Build(InGameRestaurantStage& stage);

 protected:
  void OnDestroy() override { watches_.Clear(); }

 private:
  void Play(const void* source, std::string_view key, engine::Vec3 at);
  // The line's level burst, whatever raised the level (its panel, a reward, a restart).
  static void PlayLevelBurst(const InGameRestaurantSlotGroup& line);

  InGameRestaurantStage* stage_ = nullptr;
  std::unordered_map<const void*, FloorSoundSpot> spots_;
  engine::SubscriptionGroup watches_;
};
