/*
 * Checks the link between what an actor is doing and what is drawn for it. ClipFor turns the state
 * of a cat or guest into a clip name, and the animation built by BuildCat or BuildGuest plays that
 * clip as a run of named drawings. The first two tests need no runtime, since they only set fields
 * on bare actors. The others build models under a floor object, one stepping the clock by hand to
 * time the walk, one looking up every frame name in the art folder.
 */
#include "restaurant/view/visuals/floor_actor_models.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/svg_art.h"
#include "engine/scene/sprite_renderer.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/staff/staff_cashier.h"
#include "restaurant/floor/staff/staff_chef.h"
#include "restaurant/view/visuals/sprite_animation.h"

namespace {

TEST(FloorActorModels, EachCatStateCallsForItsClip) {
  // Only the address of this slot matters: a cashier whose targetSlot is set counts as standing at
  // a machine.
  InGameRestaurantSlot machine;
  struct Case {
    const char* what;
    bool chef;
    IStaff::State state;
    bool carrying;
    bool atMachine;
    const char* clip;
  };
  // Carrying a dish turns Move, Get and Wait into the serve clip. In Process the cashier's clip
  // depends on the machine: idle without one, cook with one.
  const Case cases[] = {
      {"walking", false, IStaff::State::Move, false, false, FloorActorModels::kWalk},
      {"walking with a dish", false, IStaff::State::Move, true, false, FloorActorModels::kServe},
      {"taking an order", false, IStaff::State::Process, false, false, FloorActorModels::kIdle},
      {"cooking on a diner", false, IStaff::State::Process, false, true, FloorActorModels::kCook},
      {"chef cooking", true, IStaff::State::Process, false, true, FloorActorModels::kCook},
      {"picking up", false, IStaff::State::Get, true, false, FloorActorModels::kServe},
      {"resting", true, IStaff::State::Idle, false, false, FloorActorModels::kIdle},
      {"waiting with a dish", true, IStaff::State::Wait, true, false, FloorActorModels::kServe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<IStaff> cat;
    if (c.chef) {
      cat = std::make_unique<StaffChef>();
    } else {
      auto cashier = std::make_unique<StaffCashier>();
      // Only the cashier gets a target here, so the chef row reaches the cook clip without any
      // targetSlot being assigned.
      cashier->targetSlot = c.atMachine ? &machine : nullptr;
      cat = std::move(cashier);
    }
    cat->state = c.state;
    if (c.carrying) {
      // A default FoodInfo is enough, because having a value at all is what counts as carrying.
      cat->FoodInfo = Config::FoodInfo{};
    }
    // Clip names are C strings, so the text is compared and not the pointers.
    EXPECT_STREQ(FloorActorModels::ClipFor(*cat), c.clip);
  }
}

TEST(FloorActorModels, EachGuestStateCallsForItsClip) {
  // One guest serves all rows, as the state is the only thing changed between them.
  Customer guest;
  const struct {
    ICustomer::State state;
    const char* clip;
  } cases[] = {
      {ICustomer::State::Enter, FloorActorModels::kWalk},
      {ICustomer::State::WaitOrder, FloorActorModels::kWaitOrder},
      {ICustomer::State::WaitFood, FloorActorModels::kWaitFood},
      {ICustomer::State::Out, FloorActorModels::kLeave},
      {ICustomer::State::WaitOut, FloorActorModels::kIdle},
  };
  for (const auto& c : cases) {
    guest.state = c.state;
    EXPECT_STREQ(FloorActorModels::ClipFor(guest), c.clip) << static_cast<int>(c.state);
  }
}

// Frame times with a fake clock: the walk shows its four drawings 0.12 s each, then again.
TEST(FloorActorModels, ACatsWalkFlipsItsFramesOnTime) {
  engine::Runtime runtime;
  engine::SceneObject& floor = runtime.CreateObject("Floor");
  const FloorActorModels::Model cat =
      FloorActorModels::BuildCat(floor, static_cast<int>(Config::StaffType::Chef));
  // A tick of zero length runs the model's first frame without using up any of the idle clip's
  // time.
  runtime.Tick(0.0f);
  ASSERT_TRUE(cat.animation);
  const auto* body = cat.root->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(body->Sprite(), "Cat_Chef_Idle_1");
  cat.animation->Play(FloorActorModels::kWalk);
  // Play shows the clip's first drawing at once, with no tick in between.
  EXPECT_EQ(body->Sprite(), "Cat_Chef_Walk_1");

  // 0.04 s steps: a frame of 0.12 s changes on the step after its time has run out.
  std::vector<std::string> changes;
  // Starting from Walk_1 means the first change recorded is the one to Walk_2.
  std::string last = body->Sprite();
  // 26 steps make 1.04 s, a little over two rounds of the 0.48 s walk. That gives eight changes at
  // three steps a frame and six at four, so the five asked for below are there either way.
  for (int step = 0; step < 26; ++step) {
    runtime.Tick(0.04f);
    if (body->Sprite() != last) {
      last = body->Sprite();
      // Name and step are joined as in "Cat_Chef_Walk_2@3", and the checks below split them again
      // at the "@".
      changes.push_back(last + "@" + std::to_string(step));
    }
  }
  ASSERT_GE(changes.size(), 5u);
  EXPECT_EQ(changes[0].substr(0, changes[0].find('@')), "Cat_Chef_Walk_2");
  EXPECT_EQ(changes[1].substr(0, changes[1].find('@')), "Cat_Chef_Walk_3");
  EXPECT_EQ(changes[2].substr(0, changes[2].find('@')), "Cat_Chef_Walk_4");
  EXPECT_EQ(changes[3].substr(0, changes[3].find('@')), "Cat_Chef_Walk_1") << "it loops";
  // About 0.12 s (three or four 0.04 s steps, as the sums round) between changes.
  const auto stepOf = [](const std::string& s) { return std::stoi(s.substr(s.find('@') + 1)); };
  // Gaps are measured from the second change on, since the first has no earlier change to count
  // from.
  for (std::size_t i = 1; i < 4; ++i) {
    const int steps = stepOf(changes[i]) - stepOf(changes[i - 1]);
    EXPECT_TRUE(steps == 3 || steps == 4) << changes[i];
  }
}

// The frame names are built from actor and pose, so the sprite scan cannot see them: every frame
// of every model must have its drawing, or a cat would flicker into a placeholder mid-walk.
TEST(FloorActorModels, EveryFrameOfEveryModelHasADrawing) {
  const engine::SvgArt art =
      engine::SvgArt::Open(std::filesystem::path(WHISKER_SOURCE_DIR) / "assets/art");
  engine::Runtime runtime;
  engine::SceneObject& floor = runtime.CreateObject("Floor");
  // Both kinds of cat are here, with guest looks of three different name patterns. The empty look
  // must also end up with real drawings.
  const FloorActorModels::Model models[] = {
      FloorActorModels::BuildCat(floor, static_cast<int>(Config::StaffType::Cashier)),
      FloorActorModels::BuildCat(floor, static_cast<int>(Config::StaffType::Chef)),
      // No stage atlas is loaded here: a look's frames are its own drawings.
      FloorActorModels::BuildGuest(floor, "Character_Customer_1"),
      FloorActorModels::BuildGuest(floor, "Character_Customer_Region3_2"),
      FloorActorModels::BuildGuest(floor, "Character_Customer_Event104_03"),
      FloorActorModels::BuildGuest(floor, ""),
  };
  std::size_t frames = 0;
  for (const auto& model : models) {
    ASSERT_TRUE(model.animation);
    for (const auto& clip : model.animation->infos) {
      // An empty clip would pass the frame loop below without a single check, so it fails here.
      ASSERT_FALSE(clip.list.empty()) << clip.aniName;
      for (const auto& frame : clip.list) {
        ++frames;
        EXPECT_TRUE(art.Has(frame.sprite.ref.name)) << frame.sprite.ref.name;
      }
    }
    // The clips do not name everything a model draws, so each renderer's current sprite is checked
    // too. Inactive children are included, which brings in pieces that are switched off.
    for (const auto* renderer : model.root->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
      // Only the carried dish waits without a drawing, until the cat carries one.
      if (renderer->Sprite().empty()) {
        EXPECT_EQ(renderer->Owner().Name(), FloorActorModels::kFoodName);
      } else {
        EXPECT_TRUE(art.Has(renderer->Sprite())) << renderer->Sprite();
      }
    }
  }
  // Guards against a pass with hardly anything checked, should the models come back with too few
  // frames.
  EXPECT_GT(frames, 20u);
}

}  // namespace
