#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/stage_layout.h"

namespace engine {
class SceneObject;
}  // namespace engine
class InGameRestaurantStage;

// One machine line: every copy of the machine of one menu, numbered by its machine number. It
// is installed by a purchase and opens one more copy at each level threshold of the Define
// table, up to the stage's limit; every new copy waits in its box for the player's tap.
class InGameRestaurantSlotGroup {
 public:
  InGameRestaurantSlotGroup() = default;
  InGameRestaurantSlotGroup(const InGameRestaurantSlotGroup&) = delete;
  InGameRestaurantSlotGroup& operator=(const InGameRestaurantSlotGroup&) = delete;

  void Init(InGameRestaurantStage& stage, int group, int x_pos,
            const StageLayout::MachineLine& line, const StageLayout& layout);

  InGameRestaurantSlot* GetSlot(int idx);
  int MaxSlotCount() const { return static_cast<int>(Slots.size()); }
  void AddSlot();
  void OnChangeLevel(int level);
  // The player's tap on a waiting box: every waiting copy of the line opens.
  void OpenAllBox();
  bool HasWaitingBox() const;
  // The install panel's action: pays the install price and opens copy 1; false (nothing
  // changed) when the money does not reach the price.
  bool Install();
  // Lock objects: whether the line can be installed now.
  void SetOpenGuideStatus();
  // A tap on the line; the floor's widgets answer it with its panel or the install offer.
  void ClickSlot() {
    HideArrowNavi();
    if (OnClickSlot) {
      OnClickSlot(*this);
    }
  }

  InGameRestaurantStage& Stage() const { return *stage_; }

  // Shows the line's pointer arrow for a few seconds; a second call restarts the time.
  void ShowArrowNavi();
  // Where the line's pointer arrow stands: the arrow, or the line's panel anchor without one.
  engine::Vec3 ArrowTrans() const;
  static constexpr float kArrowNaviSeconds = 3.0f;

  int SlotGroupIdx = 0;
  int XPos = 0;
  int MaxSlot = 3;
  int OpenSlotCount = 0;
  float ProductionTime = 0.0f;
  bool Installable = false;
  engine::Vec3 UpgradeUItrans;
  std::function<void()> OpenBoxCallBack;
  std::function<void(InGameRestaurantSlotGroup&)> OnClickSlot;
  // The arrow pointing at the line, when the floor is drawn (the floor view makes it).
  engine::Handle<engine::SceneObject> NaviArrow;
  // Copies in opening order; made once, so cooks may point at them.
  std::vector<std::unique_ptr<InGameRestaurantSlot>> Slots;

 private:
  // A tap on the line takes its arrow away.
  void HideArrowNavi();

  InGameRestaurantStage* stage_ = nullptr;
  engine::SubscriptionGroup subscriptions_;
};
