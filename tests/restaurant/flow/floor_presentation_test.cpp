#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/core/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/view/floor_feedback.h"
#include "restaurant/view/floor_group_view.h"
#include "restaurant/view/floor_view.h"
#include "restaurant/view/widgets/floor_widgets.h"

namespace {

constexpr int kStage = 2;

// The stage flow builds the floor's model and shows it only where there is a world to show it
// in: a headless run costs no view at all.
class FloorPresentation : public floor_testing::FloorSession {
 protected:
  // How many of the view's parts stand anywhere below the play mode.
  int ViewParts() {
    const engine::SceneObject& mode = Restaurant().Owner();
    return static_cast<int>(mode.GetComponentsInChildren<FloorView>(true).size() +
                            mode.GetComponentsInChildren<FloorGroupView>(true).size() +
                            mode.GetComponentsInChildren<FloorWidgets>(true).size() +
                            mode.GetComponentsInChildren<FloorFeedback>(true).size());
  }
};

TEST_F(FloorPresentation, AHeadlessFloorBuildsNoView) {
  Start(kStage);
  ASSERT_TRUE(Floor().IsSetUp());
  EXPECT_EQ(ViewParts(), 0);
  EXPECT_FALSE(Restaurant().activecustomer.empty()) << "the model plays on by itself";
}

TEST_F(FloorPresentation, AFloorInAWorldGetsEachPartOfItsViewOnce) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::optional<engine::World> world;
  world.emplace(session->Runtime());
  auto ui = std::make_unique<engine::UiSystem>(session->Runtime(), engine::Vec2{720.0f, 1280.0f});
  Start(kStage);
  ASSERT_TRUE(Floor().IsSetUp());
  const engine::SceneObject& stage = Floor().Owner();
  EXPECT_NE(stage.GetComponent<FloorView>(), nullptr);
  EXPECT_NE(stage.GetComponent<FloorGroupView>(), nullptr);
  EXPECT_NE(stage.GetComponent<FloorWidgets>(), nullptr);
  EXPECT_NE(stage.GetComponent<FloorFeedback>(), nullptr);
  EXPECT_EQ(ViewParts(), 4);
  session.reset();
  ui.reset();
  world.reset();
}

}  // namespace
