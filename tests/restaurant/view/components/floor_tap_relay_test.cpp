#include <gtest/gtest.h>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/scene/world.h"
#include "restaurant/view/components/in_world_components.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "tutorial/tutorial_ident.h"
#include "tutorial/tutorial_register.h"
#include "tutorial/tutorial_system.h"

namespace {

using widget_testing::WidgetFloor;

// The first machine line of the road, as the first tutorial points at it: the player's tap
// through the camera's pick and the tutorial's guided tap reach the line alike, through the
// tap relay on its registered target.
TEST_F(WidgetFloor, ATapAndAGuidedTapOnTheFirstLineBothOfferItsMachine) {
  for (const bool guided : {false, true}) {
    SCOPED_TRACE(guided ? "guided" : "tapped");
    Start(1);
    TutorialRegister* target =
        GameRoot::Instance()->TutorialSystem().GetRegister(TutorialIdent::Stage1_FirstSlot);
    ASSERT_NE(target, nullptr);
    engine::SceneObject& tap = target->Owner();
    ASSERT_NE(tap.GetComponent<ClickCallback>(), nullptr);
    ASSERT_TRUE(Widgets().OpenSlot() == nullptr || !Widgets().OpenSlot()->Owner().ActiveSelf());
    if (guided) {
      EXPECT_TRUE(RelayGuidedTap(tap));
    } else {
      EXPECT_TRUE(world->Colliders().Tap(tap.Position().XY()));
    }
    ASSERT_NE(Widgets().OpenSlot(), nullptr);
    EXPECT_TRUE(Widgets().OpenSlot()->Owner().ActiveSelf());
  }
}

}  // namespace
