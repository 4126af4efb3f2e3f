#pragma once

#include <functional>

#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The money a store on the floor holds, with a button whose action the owner assigns.
class InGameStoreMoney : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/StoreMoney"};

  void UpdateValue(const engine::BigInteger& money);

  engine::Handle<engine::Text> MoneyText;
  engine::Handle<engine::Button> Btn;
  std::function<void()> ClickAction;

 protected:
  void OnCreate() override;
};
