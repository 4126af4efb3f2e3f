// Walk-in guests walk at the Define speed, raised by the customer-speed buff while it lasts:
// every change of the buffs recomputes the speed from the base, so it never stacks up.

#include <gtest/gtest.h>

#include <functional>

#include "core/root/game_root.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor_test_session.h"
#include "systems/buff_system.h"

namespace {

using floor_testing::FloorSession;
using Type = BuffSystem::BuffType;
using Target = BuffSystem::BuffTarget;

// The customer-speed ability's buff set as the ability system sets it: replaced, never added
// beside the one it had.
void SetSpeedBuff(BuffSystem& buffs, float percent) {
  buffs.RemoveBuff(BuffSystem::AbilityCustomerSpeed, -1);
  buffs.AddBuff(Type::CustomerSpeed, BuffSystem::AbilityCustomerSpeed, percent, Target::AllCostumer,
                -1, 0);
}

class CustomerSpeed : public FloorSession {
 protected:
  BuffSystem& Buffs() { return GameRoot::Instance()->BuffSystem(); }
  static float Base() {
    return static_cast<float>(FloorData::DefineValue("customer_move_speed", 150)) / 100.0f;
  }
};

TEST_F(CustomerSpeed, FollowsTheCustomerSpeedBuffFromTheBaseSpeed) {
  Start(1);
  ASSERT_FALSE(Restaurant().activecustomer.empty());
  struct Step {
    const char* what;
    std::function<void(BuffSystem&)> change;
    float factor;  // of the base speed
  };
  const Step steps[] = {
      {"no ability walks at the base", [](BuffSystem&) {}, 1.0f},
      {"a buff of 110 % walks 1.1 times as fast", [](BuffSystem& b) { SetSpeedBuff(b, 110.0f); },
       1.1f},
      {"another buff type changes nothing",
       [](BuffSystem& b) { b.AddBuff(Type::Boost, 7, 200.0f, Target::None, -1, 0); }, 1.1f},
      {"150 % is taken from the base, not compounded",
       [](BuffSystem& b) { SetSpeedBuff(b, 150.0f); }, 1.5f},
      {"the buff gone walks at the base again",
       [](BuffSystem& b) { b.RemoveBuff(BuffSystem::AbilityCustomerSpeed, -1); }, 1.0f},
      {"an ability back at 0 walks at the base", [](BuffSystem& b) { SetSpeedBuff(b, 0.0f); },
       1.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(Buffs());
    for (const ICustomer* guest : Restaurant().activecustomer) {
      EXPECT_FLOAT_EQ(guest->originMoveSpeed, Base());
      EXPECT_FLOAT_EQ(guest->moveSpeed, Base() * step.factor);
    }
  }
}

TEST_F(CustomerSpeed, AGuestWhoComesInLaterTakesTheBuffAlready) {
  Start(1);
  SetSpeedBuff(Buffs(), 110.0f);
  // Long enough for the first guests to be served and replaced from the pool.
  for (int second = 0; second < 240; ++second) {
    Frames(60);
  }
  ASSERT_FALSE(Restaurant().activecustomer.empty());
  for (const ICustomer* guest : Restaurant().activecustomer) {
    EXPECT_FLOAT_EQ(guest->moveSpeed, Base() * 1.1f);
  }
}

}  // namespace
