#pragma once

#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "engine/reactive/subscription.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

// The roulette's coin panel. It follows the game's roulette timer: the time left shows while
// the timer is at 0 or above and the row goes when it is below. Its buttons and its coin and
// run updates do nothing yet.
class InGameRouletteCoin : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/RouletteUI"};

  void OnClickBtn() {}
  void UpdateCoin() {}
  void UpdateRun() {}
  void OnRemainTime(int seconds);

  engine::Handle<engine::Button> CoinBtn;
  engine::Handle<engine::Button> RunBtn;
  engine::Handle<engine::SceneObject> timeObj;
  engine::Handle<engine::Text> timeText;
  engine::BigInteger price{0};
  engine::BigInteger coins{0};

 protected:
  void OnCreate() override;
  void OnDestroy() override { lifetime_.Clear(); }

 private:
  engine::SubscriptionGroup lifetime_;
};
