/*
 * Pins down the small rules of the restaurant floor that need no running stage: the counter where
 * portions are booked, put down, claimed and taken away, the seating of guests at a desk, the
 * counts on a guest's order lines, and the facing of staff and guests. The tests build their
 * objects directly and call them by hand. The order of calls matters, because a portion is booked
 * before it is served and claimed before it is taken away.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/big_integer.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_pass_section.h"
#include "restaurant/floor/staff/i_staff.h"

namespace {

using engine::BigInteger;

TEST(PassSection, ClaimedPortionsDoNotCountAndLeaveFirstInFirstOut) {
  InGameRestaurantPassSection section;
  section.Init(0, {}, {}, {});
  // Both portions are only booked here, so they add to the stack count while HaveFood still says
  // no.
  section.AddFood({1, BigInteger(10), false});
  section.AddFood({1, BigInteger(20), true});
  EXPECT_EQ(section.FoodStackCount(), 2) << "booked portions count before they arrive";
  EXPECT_FALSE(section.HaveFood(1));
  // Served in the opposite order to the booking, so the checks below can tell arrival order from
  // booking order: 20 lies down first and 10 on top of it.
  section.ServeCompFood(1, BigInteger(20));
  section.ServeCompFood(1, BigInteger(10));
  ASSERT_NE(section.ShownFood(), nullptr);
  EXPECT_EQ(section.ShownFood()->itemValue, BigInteger(10)) << "the newest lies on top";

  const Config::FoodInfo* first = section.GetFood(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->itemValue, BigInteger(20)) << "fetched in the order put down";
  EXPECT_EQ(section.FoodStackCount(), 1);
  // Asking for a dish that is not there claims nothing; the count stays at 1 for the next fetch.
  EXPECT_EQ(section.GetFood(2), nullptr);
  ASSERT_NE(section.GetFood(1), nullptr);
  EXPECT_EQ(section.FoodStackCount(), 0) << "two claimed portions and nothing else: empty";
  ASSERT_NE(section.ShownFood(), nullptr) << "still shown until the cashier takes it";
  // GetCompFood takes the claimed portions off the counter for good, and only after both are gone
  // is nothing shown.
  section.GetCompFood(1, BigInteger(20));
  section.GetCompFood(1, BigInteger(10));
  EXPECT_EQ(section.ShownFood(), nullptr);
  section.ServeCompFood(3, BigInteger(5));  // nothing booked: nothing happens
  EXPECT_FALSE(section.HaveFood(3));
}

TEST(Desk, SeatsFillInOrderAndFreeSeatsAreTakenAgain) {
  StageLayout layout;
  layout.width = layout.height = 8;
  StageLayout::Desk shape;
  shape.seats = {{1, 1}, {3, 1}};
  shape.orderSpots = {{1, 2}, {3, 2}};
  shape.tipAnchors = {{2, 1}, {2, 1}};
  InGameRestaurantDesk desk;
  desk.Setup(nullptr, shape, layout);
  desk.Init(0);
  Customer a;
  Customer b;
  Customer c;
  // A marker value that no seat of this desk has, so a write by the refused EnterCustomer would
  // show.
  c.DeskSeatNum = 7;
  EXPECT_TRUE(desk.IsEmpty());
  EXPECT_TRUE(desk.EnterCustomer(a));
  EXPECT_TRUE(desk.EnterCustomer(b));
  EXPECT_EQ(a.DeskSeatNum, 0);
  EXPECT_EQ(b.DeskSeatNum, 1);
  EXPECT_FALSE(desk.IsEmpty());
  EXPECT_FALSE(desk.EnterCustomer(c));
  EXPECT_EQ(c.DeskSeatNum, 7) << "a full desk leaves the seat number alone";
  // Leaving frees seat 0 while b keeps seat 1, so the next guest gets the lowest free number and
  // not the next one up.
  desk.OutCustomer(a);
  EXPECT_TRUE(desk.EnterCustomer(c));
  EXPECT_EQ(c.DeskSeatNum, 0);

  InGameRestaurantDesk none;
  // One seat but no order spot: the desk has no room and so does not count as empty either.
  StageLayout::Desk noSpots;
  noSpots.seats = {{1, 1}};
  noSpots.tipAnchors = {{1, 1}};
  none.Setup(nullptr, noSpots, layout);
  none.Init(1);
  EXPECT_FALSE(none.IsEmpty()) << "no order spot, no guest";
  EXPECT_FALSE(none.EnterCustomer(a));
}

TEST(OrderLine, PortionsMoveBetweenCountsWithoutChangingWhatRemains) {
  Customer guest;
  guest.OrderFoodList.emplace_back(2, 1);
  guest.OrderFoodList.emplace_back(2, 2);
  EXPECT_TRUE(guest.GetOutOrder(2));
  EXPECT_EQ(guest.OrderFoodList[0].MakeCount, 1) << "the first line first";
  EXPECT_TRUE(guest.GetOutOrder(2));
  EXPECT_EQ(guest.OrderFoodList[1].MakeCount, 1);
  EXPECT_TRUE(guest.WaitServe(2));
  EXPECT_TRUE(guest.ReadyToReceiveFood(2));
  // A portion that has gone from ordered to cooking, fetching and received still counts as
  // remaining, so the totals stay 1 and 2.
  EXPECT_EQ(guest.OrderFoodList[0].RemainCount(), 1);
  EXPECT_EQ(guest.OrderFoodList[1].RemainCount(), 2);
  EXPECT_FALSE(guest.GetOutOrder(5)) << "no line of that menu: nothing moves";
  EXPECT_FALSE(guest.ReadyToReceiveFood(2)) << "nothing is being fetched any more";
}

TEST(Facing, ComparesExactlyXFirstThenY) {
  struct Case {
    engine::Vec2 from;
    engine::Vec2 to;
    IStaff::Direction staff;
    ICustomer::Direction guest;
  };
  // The second case goes five up but only one left and still faces left: any difference in x
  // decides, and y counts only when x is equal. No movement at all gives Front.
  const Case cases[] = {
      {{0, 0}, {1, 0}, IStaff::Direction::Right, ICustomer::Direction::Right},
      {{0, 0}, {-1, 5}, IStaff::Direction::Left, ICustomer::Direction::Left},
      {{0, 0}, {0, 1}, IStaff::Direction::Back, ICustomer::Direction::Back},
      {{0, 0}, {0, -1}, IStaff::Direction::Front, ICustomer::Direction::Front},
      {{2, 2}, {2, 2}, IStaff::Direction::Front, ICustomer::Direction::Front},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IStaff::GetDir(c.from, c.to), c.staff);
    EXPECT_EQ(ICustomer::GetDir(c.from, c.to), c.guest);
  }
}

}  // namespace
