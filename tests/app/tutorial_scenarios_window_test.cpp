// The shipped scenarios, each started as its starter starts it and played in the window by a
// player who taps where each step points and taps on through the speech.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tutorial_floor.h"
#include "playerdata/records/ability_data.h"
#include "systems/boost_system.h"
#include "tutorial/steps/tutorial_click_steps.h"
#include "tutorial/steps/tutorial_focus_steps.h"
#include "tutorial/tutorial_entity.h"

namespace {

using tutorial_testing::TutorialFloor;

class ShippedScenarios : public TutorialFloor {
 protected:
  // Plays the running tutorial to its end; the name of the step it stalled on otherwise.
  std::string PlayThrough() {
    for (int action = 0; action < 120 && Tutorials().IsActive(""); ++action) {
      TutorialMap* map = Tutorials().RunningMap();
      TutorialEntity* step = map == nullptr ? nullptr : map->curEntity.Get();
      if (auto* tap = dynamic_cast<TutorialEntityClickWait*>(step)) {
        Frames(5);
        const engine::Vec2 at = tap->ClickAble.Center();
        Tap({at.x, kWindowHeight - at.y});
        Frames(20);
      } else if (dynamic_cast<TutorialEntityConversation*>(step) != nullptr) {
        Tap({360.0f, 640.0f});
      } else {
        Frames(10);
      }
    }
    if (!Tutorials().IsActive("")) {
      return "";
    }
    TutorialMap* map = Tutorials().RunningMap();
    return map != nullptr && map->curEntity ? map->curEntity->Owner().Name() : "(loading)";
  }
  // Starts key as its starter does and waits for its scenario.
  void Begin(const char* key) {
    Tutorials().StartTutorial(key, true);
    ASSERT_TRUE(WaitRunning()) << "tutorial " << key << " did not start";
  }
};

TEST_F(ShippedScenarios, TheAbilityTutorialHandsOverGemsAndLeadsToTheFirstAbility) {
  Start(2);
  Seconds(1.0f);
  const int gems = User().Cash.Value();
  Begin(TutorialSystem::Tuto_Ability);
  EXPECT_EQ(PlayThrough(), "");
  // The gems it gave went on the first ability.
  EXPECT_EQ(User().Cash.Value(), gems);
  int level = 0;
  for (const auto& ability : User().AbilityData) {
    level = ability->Idx == 1 ? ability->LevelProperty.Value() : level;
  }
  EXPECT_GE(level, 1) << "the first ability was learned";
  EXPECT_TRUE(Tutorials().IsClearTuto(TutorialSystem::Tuto_Ability));
}

TEST_F(ShippedScenarios, TheBoostTutorialGivesTheFirstBoostFree) {
  Start(2);
  Seconds(1.0f);
  ASSERT_FALSE(Root().BoostSystem().IsBoost.Value());
  Begin(TutorialSystem::Tuto_Boost);
  EXPECT_EQ(PlayThrough(), "");
  Seconds(1.5f);
  EXPECT_TRUE(Root().BoostSystem().IsBoost.Value());
}

}  // namespace
