/*
 * Checks the press effect that AttachAll gives to the buttons under a panel: a tap plays one
 * sound, shrinks the button at once and lets it spring back over the next frames. The fixture
 * collects the sounds and steps the frames by hand, so the scale can be read right after the tap,
 * on the way back and at rest.
 */
#include "ui/framework/components/button_press_feel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/button.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

class ButtonPressFeelTest : public uitest::UiFrameworkTest {
 protected:
  engine::Button& MakeButton(const std::string& name, engine::SceneObject* parent = nullptr) {
    return MakeUi(name, parent).AddComponent<engine::Button>();
  }
};

TEST_F(ButtonPressFeelTest, ATapSoundsOnceDipsTheButtonAndSpringsBackToItsOwnSize) {
  engine::SceneObject& panel = MakeUi("Panel");
  engine::Button& button = MakeButton("Ok", &panel);
  // A size other than 1 shows that the dip multiplies the button's own scale instead of setting a
  // fixed one.
  button.Owner().SetLocalScale({2.0f, 2.0f, 1.0f});
  ButtonPressFeel::AttachAll(panel);
  Frames(1);

  button.OnClick().Invoke();
  EXPECT_EQ(sounds, (std::vector<std::string>{"btn"}));
  EXPECT_FLOAT_EQ(button.Owner().LocalScale().x, 2.0f * ButtonPressFeel::kPressScale);
  Frames(2);
  const float midway = button.Owner().LocalScale().x;
  EXPECT_GT(midway, 2.0f * ButtonPressFeel::kPressScale) << "on its way back";
  EXPECT_LT(midway, 2.0f);
  // A second tap mid-spring dips from the button's own size, not from the dipped one.
  button.OnClick().Invoke();
  // Dipping from the midway scale would give less than this, and quick taps would shrink the
  // button further each time.
  EXPECT_FLOAT_EQ(button.Owner().LocalScale().x, 2.0f * ButtonPressFeel::kPressScale);
  Frames(20);
  EXPECT_FLOAT_EQ(button.Owner().LocalScale().x, 2.0f);
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(ButtonPressFeelTest, AttachingAgainAddsNothingAndAnimatedOrHiddenButtonsAreHandledApart) {
  engine::SceneObject& panel = MakeUi("Panel");
  engine::Button& plain = MakeButton("Plain", &panel);
  engine::Button& hidden = MakeButton("Hidden", &panel);
  // Hidden before attaching, to prove that the search also reaches inactive buttons.
  hidden.Owner().SetActive(false);
  engine::Button& animated = MakeButton("Animated", &panel);
  // A button with an animator is left out by AttachAll, even though this controller is empty.
  animated.Owner().AddComponent<engine::AnimatorComponent>(
      std::make_shared<engine::AnimatorController>());
  ButtonPressFeel::AttachAll(panel);
  ButtonPressFeel::AttachAll(panel);
  Frames(1);
  EXPECT_EQ(plain.Owner().GetComponents<ButtonPressFeel>().size(), 1u);
  EXPECT_NE(hidden.Owner().GetComponent<ButtonPressFeel>(), nullptr) << "a row shown later";
  EXPECT_EQ(animated.Owner().GetComponent<ButtonPressFeel>(), nullptr);

  plain.OnClick().Invoke();
  EXPECT_EQ(sounds.size(), 1u) << "one sound for one tap, however often it was attached";
  // Hidden mid-spring, it comes back at its own size.
  plain.Owner().SetActive(false);
  plain.Owner().SetActive(true);
  // No frame runs between hiding and showing, so the size must be restored by the switch itself
  // and not by the spring finishing.
  EXPECT_FLOAT_EQ(plain.Owner().LocalScale().x, 1.0f);
}

}  // namespace
