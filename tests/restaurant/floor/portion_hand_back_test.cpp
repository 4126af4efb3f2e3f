#include <gtest/gtest.h>

#include "restaurant/floor/customer.h"
#include "restaurant/floor/in_game_restaurant_pass_section.h"
#include "restaurant/floor/staff/staff_cashier.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/scripted_player.h"

namespace {

constexpr int kRestaurantStage = 2;
constexpr int kFramesPerSecond = 60;

class PortionHandBack : public floor_testing::FloorSession {};

// A cashier that reaches the counter for a portion nobody waits for any more puts it back on
// the counter instead of dropping it: nothing cooked is lost.
TEST_F(PortionHandBack, APortionNobodyWaitsForGoesBackOnTheCounter) {
  Start(kRestaurantStage);
  ScriptedPlayer player;
  StaffCashier* fetching = nullptr;
  for (int s = 0; s < 300 && fetching == nullptr; ++s) {
    player.Step(Restaurant());
    for (int f = 0; f < kFramesPerSecond && fetching == nullptr; ++f) {
      Frames(1);
      for (IStaff* staff : Restaurant().activeWaiter) {
        auto* cashier = dynamic_cast<StaffCashier*>(staff);
        if (cashier != nullptr && cashier->targetSection != nullptr && cashier->FoodInfo &&
            cashier->state == IStaff::State::Move) {
          fetching = cashier;
        }
      }
    }
  }
  ASSERT_NE(fetching, nullptr) << "a cashier walks to a counter for a portion";
  InGameRestaurantPassSection* section = fetching->targetSection;
  const Config::FoodInfo portion = *fetching->FoodInfo;
  // Nobody wants that dish any more (as when its guest is released with its group).
  for (ICustomer* guest : Restaurant().activecustomer) {
    for (auto& line : guest->OrderFoodList) {
      if (line.MenuIdx == portion.itemIdx) {
        line.MakeCount = 0;
        line.WaitServeCount = 0;
      }
    }
  }
  for (int f = 0; f < 30 * kFramesPerSecond && fetching->targetSection != nullptr; ++f) {
    Frames(1);
  }
  ASSERT_EQ(fetching->targetSection, nullptr) << "the cashier reached the counter";
  EXPECT_FALSE(fetching->FoodInfo.has_value()) << "it walks off with empty paws";
  // Back on the counter, or already claimed there by a cashier for the next guest of the dish.
  bool kept = section->HaveFood(portion.itemIdx);
  for (IStaff* staff : Restaurant().activeWaiter) {
    kept = kept ||
           (staff != fetching && staff->FoodInfo && staff->FoodInfo->itemIdx == portion.itemIdx &&
            staff->FoodInfo->itemValue == portion.itemValue);
  }
  EXPECT_TRUE(kept) << "the portion is still on the floor";
}

}  // namespace
