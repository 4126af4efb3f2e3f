#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"

namespace engine {
class SceneObject;
}  // namespace engine
class InGameRestaurantSlotGroup;
class InGameRestaurantStage;

// The machine lines' red dots: on a line without copies the install dot, shown while the line
// can be installed with the money there is; on a line with copies the level dot, shown while
// its next level can be paid. Each dot is bound to its badge entry through a
// GameNotificationRegister; the badge rules decide when it shows.
class LineRedDots : public engine::Component {
 public:
  // The dot's size and where it stands: at the upper right of the line's first copy, in cells.
  static constexpr float kSizeCells = 0.32f;
  static constexpr float kRightCells = 0.38f;
  static constexpr float kUpCells = 0.38f;
  // Over the floor's actors and under the line's pointer arrow.
  static constexpr int kOrder = 14;

  struct Dots {
    const InGameRestaurantSlotGroup* line = nullptr;
    engine::Handle<engine::SceneObject> EnableOpenReddot;
    engine::Handle<engine::SceneObject> EnableUpgradeReddot;
  };

  void Build(InGameRestaurantStage& stage);

  // Binds the install dot of a line without copies to its entry (SlotGroupOpen, machine) and
  // has the badges re-evaluated; nothing for a line with copies.
  static void CreateOpenReddot(const InGameRestaurantSlotGroup& line, const Dots& dots);
  // The same for the level dot of a line with copies (EnableSlotUpgrade, machine).
  static void CreateUpgradeReddot(const InGameRestaurantSlotGroup& line, const Dots& dots);

  const std::vector<Dots>& AllDots() const { return dots_; }

 protected:
  void OnDestroy() override { watches_.Clear(); }

 private:
  // Only the dot of what the line can do next may show: the install dot before its first
  // copy, the level dot after.
  static void ShowDotsOfStage(const InGameRestaurantSlotGroup& line, const Dots& dots);

  std::vector<Dots> dots_;
  engine::SubscriptionGroup watches_;
};
