#pragma once

#include <functional>

#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "engine/reactive/subscription.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

// The panel over a closed machine line: the price of installing the machine and the button
// that buys it. The stage keeps one and moves it to whichever closed line the player taps.
class InGameOpenSlot : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/OpenSlot"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{6};

  void SetPrice(const engine::BigInteger& price);
  void SetCallback(std::function<void()> callback) { btnAction = std::move(callback); }
  // Runs the purchase once; the panel closes with it.
  void OnClickBtn();
  void SetDir(int dir);

  engine::Handle<engine::Text> OpenPrice;
  engine::Handle<engine::Button> OpenBtn;
  engine::Handle<engine::RectTransform> UIRectTrans;
  engine::Handle<engine::RectTransform> ArrowRectTrans;
  std::function<void()> btnAction;
  engine::SubscriptionGroup disposables;
  engine::BigInteger Price{0};

 protected:
  void OnCreate() override;
  void OnDestroy() override { disposables.Clear(); }

 private:
  void SetInteractable(bool value);
};
