#pragma once

#include <string>

#include "engine/core/handle.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class ParticleEmitter;
class Text;
}  // namespace engine

// A money figure that pops up over a seat, a counter or a cat when money is earned: the owner
// sets it, switches it on and hides it at once; the hide is the figure rising and fading.
class InGameItemValue : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/ItemValue"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{2};

  void UpdateValue(const std::string& value, bool isCritical);
  void Hide() override;
  // The owner's one call: the figure, on, and the pop-up.
  void PopUp(const std::string& value, bool isCritical);

  engine::Handle<engine::Text> MoneyText;
  engine::Handle<engine::ParticleEmitter> particle;
};

// The price-up mark beside a seat when a sale is made under a customer-price buff.
class InGamePriceUp : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/PriceUp"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{3};

  // Switches the mark on without an animation; the owner's Hide right after plays it once.
  void Show() override;
};
