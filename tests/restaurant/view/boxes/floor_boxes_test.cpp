#include "restaurant/view/boxes/floor_boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/scene/collider_component.h"
#include "engine/scene/sprite_renderer.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/view/widgets/widget_floor.h"

namespace {

class FloorBoxesTest : public widget_testing::WidgetFloor {
 protected:
  FloorBoxes& Boxes() { return *Floor().Owner().GetComponent<FloorBoxes>(); }
  // The furniture sprite the floor view draws at the desk.
  engine::SceneObject* FurnitureAt(const InGameRestaurantDesk& desk) {
    for (engine::SpriteRenderer* sprite :
         Floor().Owner().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
      if (sprite->Sprite() == "Desk" && sprite->Owner().Position() == desk.Position) {
        return &sprite->Owner();
      }
    }
    return nullptr;
  }
};

// A bought desk waits in its box, with the pointing arrow on the first two stages only; a closed
// desk shows neither box nor furniture, and the furniture comes with the opening.
TEST_F(FloorBoxesTest, ABoughtDeskWaitsInItsBoxWithTheArrowOnTheFirstStagesOnly) {
  struct Case {
    int stage;
    bool arrow;
  };
  for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.stage);
    Start(c.stage);
    InGameRestaurantDesk& desk = *Floor().SubDeskList.front();
    ASSERT_FALSE(desk.IsOpend());
    engine::SceneObject* box = Boxes().BoxOf(desk);
    ASSERT_NE(box, nullptr);
    engine::SceneObject* furniture = FurnitureAt(desk);
    ASSERT_NE(furniture, nullptr);
    EXPECT_FALSE(box->ActiveSelf()) << "a closed desk shows no box";
    EXPECT_FALSE(furniture->ActiveSelf()) << "a closed desk is drawn closed";

    Floor().OpenDesk();
    Frames(1);
    ASSERT_TRUE(desk.isWaitOpend());
    EXPECT_TRUE(box->ActiveSelf());
    EXPECT_TRUE(box->GetComponent<engine::ColliderComponent>()->Enabled());
    engine::SceneObject* arrow = box->FindChild("Arrow");
    EXPECT_EQ(arrow != nullptr && arrow->ActiveInHierarchy(), c.arrow);
    EXPECT_FALSE(furniture->ActiveSelf());

    desk.onClick();
    Frames(1);
    // The box pops away and takes no more taps; the furniture fades in.
    EXPECT_FALSE(box->GetComponent<engine::ColliderComponent>()->Enabled());
    EXPECT_TRUE(furniture->ActiveSelf());
    Seconds(FloorBoxes::kOpenSeconds + 0.2f);
    EXPECT_FALSE(box->ActiveSelf());
  }
}

}  // namespace
