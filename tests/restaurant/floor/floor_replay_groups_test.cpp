#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/root/game_root.h"
#include "engine/device/test_files.h"
#include "engine/log/log.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/headless_floor.h"
#include "restaurant/flow/scripted_player.h"

namespace {

using floor_testing::ShippedAssets;

constexpr int kGroupStage = 3;
constexpr int kCheckpoints = 10;
constexpr int kSecondsBetween = 90;

// A played session on the group-desk stage with its first group opened at once: the floor's
// checksum, where the vehicles are, and the money at fixed points, as text.
std::string PlayedGroupRecord(const std::filesystem::path& folder, std::uint64_t seed) {
  std::ostringstream record;
  HeadlessFloor session(ShippedAssets(), folder, seed);
  if (!session.Boot() || !session.StartStage(kGroupStage)) {
    return "no floor";
  }
  InGameRestaurantStage* stage = session.Restaurant()->GetStage();
  stage->OpenGroup();
  stage->CustomerGroupList.front()->Desk()->onClick();
  ScriptedPlayer player;
  for (int point = 0; point < kCheckpoints; ++point) {
    session.PlaySeconds(kSecondsBetween, player);
    const InGameRestaurant* restaurant = session.Restaurant();
    record << point << ' ' << (restaurant == nullptr ? 0 : restaurant->FloorChecksum());
    if (restaurant != nullptr && restaurant->GetStage() != nullptr) {
      for (const auto& group : restaurant->GetStage()->CustomerGroupList) {
        record << ' ' << static_cast<int>(group->state) << '/' << group->Trips << '/'
               << group->position.y;
      }
    }
    record << ' ' << GameRoot::Instance()->UserData().CurMode->Money().Value().ToString() << ' '
           << player.Purchases() << '\n';
  }
  return record.str();
}

// A folder of its own under the test's scratch folder, which goes with it.
std::filesystem::path Folder(const engine::testing::TempFolder& scratch, const std::string& name) {
  return scratch.Path() / name;
}
TEST(FloorReplayGroups, AGroupDeskStagePlaysTheSameForTheSameSeed) {
  engine::SetLogLevel(spdlog::level::err);
  const engine::testing::TempFolder scratch;
  const std::string first = PlayedGroupRecord(Folder(scratch, "first"), 1);
  const std::string second = PlayedGroupRecord(Folder(scratch, "second"), 1);
  const std::string reseeded = PlayedGroupRecord(Folder(scratch, "reseeded"), 2);
  engine::SetLogLevel(spdlog::level::info);
  ASSERT_NE(first, "no floor");
  EXPECT_EQ(first, second);
  EXPECT_NE(first, reseeded) << "another seed draws other orders";
  // The group made more than its first trip during the session.
  EXPECT_NE(first.find("/2/"), std::string::npos) << first;
}

}  // namespace
