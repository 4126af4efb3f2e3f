#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace engine
class ButtonPressed;

// The panel over a farm facility: its level and the way to the next one, the value of the
// next upgrade and a hold-to-repeat upgrade button whose action the owner assigns.
class InGameFarmFacilityUI : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/FacilityUI"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{1};

  // The level ("str_level") and the share of the way to the next one.
  void UpdateLv(int level, float progress);
  void UpdateUpgradeValue(const engine::BigInteger& value);
  void SetUpgradeBtn(bool interactable);

  engine::Handle<engine::Text> LvText;
  engine::Handle<engine::Slider> LvSlider;
  engine::Handle<engine::Text> UpgradeValueText;
  engine::Handle<ButtonPressed> UpgradeBtn;
  std::function<void()> ClickAction;

 protected:
  void OnCreate() override;
};

// The bar over a farm facility at work: its product and price, a fill of its own while it runs
// by itself, marks for the level-ups reached and a button whose action the owner assigns. Its
// address is the work bar's, so it has no template of its own.
class InGameFarmProgress : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/Progress"};

  // The share done, on the fill of the current mode (auto or not); the fill clamps it.
  void UpdateValue(float value);
  void SetAuto(bool value);
  void SetProduct(std::string_view sprite);
  void SetPrice(const engine::BigInteger& price);
  // The first mark shows from step 0 on, the second once a step above 0 is reached.
  void SetStep(int step);

  engine::Handle<engine::Image> fillImg;
  engine::Handle<engine::Image> autoFillImg;
  engine::Handle<engine::Image> productImg;
  engine::Handle<engine::Text> priceText;
  engine::Handle<engine::SceneObject> autoObj;
  engine::Handle<engine::SceneObject> nonAutoObj;
  std::array<engine::Handle<engine::SceneObject>, 2> lvUpMarks;
  engine::Handle<engine::Button> Btn;
  std::function<void()> ClickAction;
  bool isAuto = false;

 protected:
  void OnCreate() override;
};
