#include "restaurant/view/boxes/floor_boxes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/scene/collider_component.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/world/collider_registry.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "systems/event_system.h"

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

// The offer cat of event play takes taps where it stands while the offer runs, and none while
// it is out of sight.
TEST_F(FloorBoxesTest, TheOfferCatTakesTapsWhileItsOfferRuns) {
  GameRoot::Instance()->InGameSystem().ChangeInGameMode(GameType::Event, false, {});
  Frames(10);
  ASSERT_TRUE(session->WaitForFloor());
  ASSERT_TRUE(session->StartStage(10001));
  Frames(2);
  IStaff* offer = Floor().EventStaffObj;
  ASSERT_NE(offer, nullptr);
  Varnholt::EventSystem& events = GameRoot::Instance()->EventSystem();
  engine::ColliderRegistry& colliders = engine::World::Current()->Colliders();
  const engine::Vec2 onCat = offer->position.XY() + engine::Vec2{0.0f, 0.5f};
  for (const bool running : {true, false, true}) {
    SCOPED_TRACE(running);
    events.EventStaffProperty.Set(running);
    Frames(2);
    engine::SceneObject* tap = Boxes().OfferTapOf(*offer);
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->ActiveInHierarchy(), running);
    const std::optional<engine::ColliderId> hit = colliders.Pick(onCat);
    const auto* collider = tap->GetComponent<engine::ColliderComponent>();
    EXPECT_EQ(hit.has_value() && *hit == collider->Id(), running);
  }
}

}  // namespace
