#include "restaurant/view/boxes/floor_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/scene/collider_component.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/world/collider_registry.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/visuals/floor_actor_models.h"
#include "restaurant/view/visuals/sprite_animation.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "systems/event_system.h"

namespace {

class FloorBoxesTest : public widget_testing::WidgetFloor {
 protected:
  FloorBoxes& Boxes() { return *Floor().Owner().GetComponent<FloorBoxes>(); }
  FloorActorModels& Models() {
    return *Floor().Owner().GetComponentsInChildren<FloorActorModels>(true).front();
  }
  // The sprite the floor draws by that name at a place.
  engine::SpriteRenderer* SpriteAt(const std::string& name, engine::Vec3 at) {
    for (engine::SpriteRenderer* sprite :
         Floor().Owner().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
      if (sprite->Sprite() == name && sprite->Owner().Position().XY() == at.XY()) {
        return sprite;
      }
    }
    return nullptr;
  }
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

// A cat hired boxed waits unseen in its box; one tap opens the box and the cat pops out with
// its show clip, grows past its size and settles at it, then takes up its work clips.
TEST_F(FloorBoxesTest, ABoxedCatComesOutOfItsBoxWithItsShow) {
  Start(3);
  IStaff* hired = nullptr;
  Restaurant().CreateStaff(Config::StaffType::Cashier, 1, -1, false, true, false, {});
  Frames(2);
  for (IStaff* cat : Restaurant().activeWaiter) {
    hired = cat->IsBoxed() ? cat : hired;
  }
  ASSERT_NE(hired, nullptr);
  const FloorActorModels::Model* model = Models().ModelOf(*hired);
  ASSERT_NE(model, nullptr);
  engine::SceneObject* cat = model->root.Get();
  ASSERT_NE(cat, nullptr);
  ASSERT_NE(Boxes().BoxOf(*hired), nullptr);
  EXPECT_TRUE(Boxes().BoxOf(*hired)->ActiveSelf());
  EXPECT_FALSE(cat->ActiveSelf()) << "the cat waits unseen in its box";
  const float full = std::abs(cat->LocalScale().y);

  hired->OnClick();
  Frames(1);
  EXPECT_TRUE(cat->ActiveSelf()) << "the cat shows as its box opens";
  EXPECT_EQ(model->animation->CurAniName(), FloorActorModels::kShow);
  EXPECT_LT(std::abs(cat->LocalScale().y), full) << "it starts small";
  float largest = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    largest = std::max(largest, std::abs(cat->LocalScale().y));
  }
  EXPECT_GT(largest, full) << "it pops past its size";
  Seconds(FloorActorModels::kShowSeconds);
  EXPECT_FLOAT_EQ(std::abs(cat->LocalScale().y), full) << "and settles at it";
  EXPECT_NE(model->animation->CurAniName(), FloorActorModels::kShow);
}

// What an opened box held shows itself as the box goes: a sub desk's and a group desk's table
// fade in from clear, a machine copy grows from small to its size.
TEST_F(FloorBoxesTest, ADeskAGroupTableAndAMachineAppearWithTheirShowAsTheirBoxesOpen) {
  Start(3);
  ASSERT_FALSE(Floor().CustomerGroupList.empty());
  InGameRestaurantDesk& desk = *Floor().SubDeskList.front();
  InGameRestaurantDesk& table = *Floor().CustomerGroupList.front()->Desk();
  InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(0);
  InGameRestaurantSlot& copy = *line.Slots.front();
  Floor().OpenDesk();
  Floor().OpenGroup();
  line.AddSlot();
  Frames(1);
  engine::SpriteRenderer* deskSprite = SpriteAt("Desk", desk.Position);
  engine::SpriteRenderer* tableSprite = SpriteAt("Desk_Group", table.Position);
  engine::SpriteRenderer* machineSprite = SpriteAt("Machine_Closed", copy.Position);
  ASSERT_NE(deskSprite, nullptr);
  ASSERT_NE(tableSprite, nullptr);
  ASSERT_NE(machineSprite, nullptr);
  EXPECT_FALSE(deskSprite->Owner().ActiveSelf());
  EXPECT_FALSE(tableSprite->Owner().ActiveSelf());

  desk.onClick();
  table.onClick();
  line.ClickSlot();
  Frames(2);
  EXPECT_TRUE(deskSprite->Owner().ActiveSelf());
  EXPECT_TRUE(tableSprite->Owner().ActiveSelf());
  EXPECT_LT(deskSprite->Alpha(), 0.5f) << "the desk fades in";
  EXPECT_LT(tableSprite->Alpha(), 0.5f) << "the group table fades in";
  EXPECT_LT(machineSprite->Owner().LocalScale().x, 1.0f) << "the machine grows";
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(deskSprite->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(tableSprite->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(machineSprite->Owner().LocalScale().x, 1.0f);
  for (engine::SceneObject* box :
       {Boxes().BoxOf(desk), Boxes().BoxOf(table), Boxes().BoxOf(copy)}) {
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->ActiveSelf()) << "the box has gone";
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
