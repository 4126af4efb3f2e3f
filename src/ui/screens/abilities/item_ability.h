#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/widgets/text.h"

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine
namespace Varnholt {
class UIBase;
}

// One ability as a row of the abilities popup: its icon, level, value now and after the next
// level, and the button that unlocks it or buys that level with gems. A row's button shows
// only once the ability before it is owned.
class ItemAbility : public engine::Component {
 public:
  // A second tap this soon after a purchase is the same tap repeated, not a second purchase.
  static constexpr double kRepeatTapSeconds = 0.4;
  // The description's size in the row's layout; a long one is set smaller to fit its box.
  static constexpr float kDescSize = 20.0f;

  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Image> SilhouetteIcon;
  engine::Handle<engine::Text> LevelText;
  engine::Handle<engine::Text> DescText;
  engine::Handle<engine::Text> ValueText;
  engine::Handle<engine::Text> PriceText;
  engine::Handle<engine::SceneObject> PriceIcon;
  engine::Handle<engine::SceneObject> LockObj;
  engine::Handle<engine::SceneObject> MaxObj;
  engine::Handle<engine::Button> Btn;
  std::function<void()> UpdateCallback;
  int AbilityIdx = -1;
  int MaxLevel = 20;
  int Cost = 999999999;
  // The popup the row belongs to: a tap while it is closing buys nothing.
  engine::Handle<Varnholt::UIBase> Screen;

  void Set(int idx);
  void UpdateCash();
  void OnClickItem();

  // Owned and at its last level.
  bool AtMax() const;

 protected:
  void OnCreate() override;

 private:
  double lastPurchase_ = -1.0;
};
