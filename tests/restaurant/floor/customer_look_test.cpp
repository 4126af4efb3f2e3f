#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/render/svg_art.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "restaurant/floor/car_customer.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor_test_session.h"

namespace {

using floor_testing::ShippedAssets;

// The poses a guest look is drawn in; the floor asks for every one of them.
constexpr const char* kPoses[] = {"Idle_1", "Idle_2",    "Walk_1",   "Walk_2",
                                  "Walk_3", "WaitOrder", "WaitFood", "Out"};

Varnholt::StageSetData Row(int region, int specific) {
  Varnholt::StageSetData row;
  row.stage(99);
  row.region(region);
  row.specific_customer_count(specific);
  return row;
}

class CustomerLooks : public floor_testing::FloorSession {};

// The address rule of the looks: common looks below 0, else the region's, or the event theme's
// with two digits while the event is played; cars have no event looks.
TEST_F(CustomerLooks, TheStageRowDecidesWhichLooksItsGuestsChooseFrom) {
  const int common = FloorData::DefineValue("customer_type_count", 0);
  const int commonCars = FloorData::DefineValue("car_type_count", 0);
  ASSERT_GT(common, 1);
  ASSERT_GT(commonCars, 1);
  struct Case {
    Varnholt::StageSetData row;
    bool eventPlay;
    int count;
    std::string first;
    std::string last;
    std::string car;
  };
  const Case cases[] = {
      {Row(1, -1), false, common, "Character_Customer_1",
       "Character_Customer_" + std::to_string(common), "Car_Customer_1"},
      {Row(2, 4), false, 4, "Character_Customer_Region2_1", "Character_Customer_Region2_4",
       "Car_Customer_Region2_1"},
      {Row(101, 3), true, 3, "Character_Customer_Event101_01", "Character_Customer_Event101_03",
       "Car_Customer_Region101_1"},
      // A stage row of 0 looks still has one.
      {Row(3, 0), false, 1, "Character_Customer_Region3_1", "Character_Customer_Region3_1",
       "Car_Customer_Region3_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(Customer::LookCount(&c.row), c.count);
    EXPECT_EQ(Customer::LookAddress(&c.row, c.eventPlay, 1), c.first);
    EXPECT_EQ(Customer::LookAddress(&c.row, c.eventPlay, c.count), c.last);
    EXPECT_EQ(CarCustomer::LookAddress(&c.row, 1), c.car);
  }
  EXPECT_EQ(CarCustomer::LookCount(&cases[0].row), commonCars);
  EXPECT_EQ(Customer::LookAddress(nullptr, false, 2), "Character_Customer_2");
}

// Every look any stage can give a guest or a car has its drawings, so no guest of any stage
// walks in as a placeholder.
TEST_F(CustomerLooks, EveryLookOfEveryStageIsDrawn) {
  const engine::SvgArt art = engine::SvgArt::Open(ShippedAssets() / "art");
  const auto* stages = FloorData::Tables()->GetTable<Varnholt::StageSet>();
  ASSERT_NE(stages, nullptr);
  std::set<std::string> looks;
  for (const Varnholt::StageSetData& row : stages->DataList()) {
    // Event stages are played in event play only, the others in main play only.
    const bool eventPlay = row.region() >= 100;
    for (int n = 1; n <= Customer::LookCount(&row); ++n) {
      const std::string look = Customer::LookAddress(&row, eventPlay, n);
      looks.insert(look);
      for (const char* pose : kPoses) {
        EXPECT_TRUE(art.Has(look + "_" + pose)) << look << "_" << pose;
      }
    }
    if (row.type() == static_cast<int>(Config::StageType::DriveThru)) {
      for (int n = 1; n <= CarCustomer::LookCount(&row); ++n) {
        EXPECT_TRUE(art.Has(CarCustomer::LookAddress(&row, n)))
            << CarCustomer::LookAddress(&row, n);
      }
    }
  }
  EXPECT_GE(looks.size(), 20u);
}

// The guests a stage brings wear its looks, spread over more than one of them.
TEST_F(CustomerLooks, WalkInsOfAStageWearItsLooks) {
  struct Case {
    int stage;
    std::regex look;
  };
  const Case cases[] = {
      {1, std::regex("Character_Customer_[1-9]")},
      {8, std::regex("Character_Customer_Region2_[1-4]")},
      {15, std::regex("Character_Customer_Region3_[1-4]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Start(c.stage);
    std::set<std::string> seen;
    for (const ICustomer* guest : Restaurant().activecustomer) {
      if (const auto* walkIn = dynamic_cast<const Customer*>(guest)) {
        EXPECT_TRUE(std::regex_match(walkIn->CharacterAddress, c.look)) << walkIn->CharacterAddress;
        seen.insert(walkIn->CharacterAddress);
      }
    }
    // The looks are drawn from a seeded source, so the same guests come every run.
    EXPECT_GE(seen.size(), 2u) << "guests of a stage differ";
  }
}

}  // namespace
