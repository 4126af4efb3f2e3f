#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {
class SceneObject;
}  // namespace engine

// The answer a screen's button gives to a tap: a short dip in size that springs back, with the
// "btn" sound of a `PlaySoundButtonClick` beside it. The UI service puts both on every plain
// button of a screen when the screen is shown, so no builder can forget them; hold-to-repeat
// buttons have their own.
class ButtonPressFeel : public engine::Component {
 public:
  static constexpr const char* kSound = "btn";
  static constexpr float kPressScale = 0.92f;
  static constexpr float kSpringSeconds = 0.12f;

  // Adds the feel (and the click sound where there is none) to each button under root, hidden
  // ones too, that has no feel yet. A button
  // whose object runs an animator of its own is left alone: its animation owns the scale.
  static void AttachAll(engine::SceneObject& root);

  // True from a press until the spring back has ended.
  bool Dipped() const { return dipped_; }

 protected:
  void OnCreate() override;
  void Update(float deltaTime) override;
  void OnDisable() override;

 private:
  void OnClicked();
  void Restore();

  bool dipped_ = false;
  float springLeft_ = 0.0f;
  engine::Vec3 restScale_{1.0f, 1.0f, 1.0f};
};
