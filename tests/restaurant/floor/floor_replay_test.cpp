#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/root/game_root.h"
#include "engine/device/test_files.h"
#include "engine/log/log.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/headless_floor.h"
#include "restaurant/flow/scripted_player.h"

namespace {

using floor_testing::ShippedAssets;

constexpr int kCheckpoints = 10;
constexpr int kSecondsBetween = 90;

// A stage the boot does not start: the played session jumps there first.
constexpr int kBootStage = 0;
constexpr int kDriveThruStage = 4;

// The floor's checksum and the money at fixed points of a played session, as text; on a
// drive-through stage also the portions served at the window.
std::string PlayedRecord(const std::filesystem::path& folder, std::uint64_t seed, int stage) {
  std::ostringstream record;
  HeadlessFloor session(ShippedAssets(), folder, seed);
  if (!session.Boot()) {
    return "no boot";
  }
  if (stage != kBootStage && !session.StartStage(stage)) {
    return "no stage";
  }
  ScriptedPlayer player;
  for (int point = 0; point < kCheckpoints; ++point) {
    session.PlaySeconds(kSecondsBetween, player);
    const InGameRestaurant* restaurant = session.Restaurant();
    const InGameRestaurantStage* floor = restaurant == nullptr ? nullptr : restaurant->GetStage();
    const InGameRestaurantFront* front = floor == nullptr ? nullptr : floor->GetFront();
    record << point << ' ' << (restaurant == nullptr ? 0 : restaurant->FloorChecksum()) << ' '
           << GameRoot::Instance()->UserData().CurMode->Money().Value().ToString() << ' ';
    if (front != nullptr) {
      record << "window " << front->shownCount << ' ';
    }
    record << player.Purchases() << '\n';
  }
  return record.str();
}

// A folder of its own under the test's scratch folder, which goes with it.
std::filesystem::path Folder(const engine::testing::TempFolder& scratch, const std::string& name) {
  return scratch.Path() / name;
}
// The session played in another process, then twice in this one, then with another seed.
struct Replays {
  std::string first;
  std::string second;
  std::string other;
  std::string reseeded;
};

Replays Replay(int stage) {
  const std::string tag = std::to_string(stage);
  const engine::testing::TempFolder scratch;
  Replays runs;
  // The other process first, before this one has booted anything it could inherit.
  const auto childFile = Folder(scratch, "child" + tag) / "record.txt";
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "no fork";
    return runs;
  }
  if (child == 0) {
    const std::string record = PlayedRecord(Folder(scratch, "child_data" + tag), 1, stage);
    std::filesystem::create_directories(childFile.parent_path());
    std::ofstream(childFile) << record;
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  runs.first = PlayedRecord(Folder(scratch, "first" + tag), 1, stage);
  runs.second = PlayedRecord(Folder(scratch, "second" + tag), 1, stage);
  std::ifstream in(childFile);
  runs.other.assign(std::istreambuf_iterator<char>(in), {});
  runs.reseeded = PlayedRecord(Folder(scratch, "reseeded" + tag), 2, stage);
  return runs;
}

TEST(FloorReplay, TheSameSeedAndPlayerGiveTheSameFloorAndMoneyInAndAcrossProcesses) {
  engine::SetLogLevel(spdlog::level::err);
  const Replays runs = Replay(kBootStage);
  engine::SetLogLevel(spdlog::level::info);

  ASSERT_NE(runs.first, "no boot");
  EXPECT_EQ(runs.first, runs.second);
  EXPECT_EQ(runs.first, runs.other);
  // The session really played: by the end it had bought more than its first machines.
  EXPECT_EQ(runs.first.find(" 0\n"), std::string::npos) << runs.first;
  EXPECT_NE(runs.first, runs.reseeded) << "another seed draws other orders";
}

TEST(FloorReplay, ADriveThroughStageReplaysTheSameInAndAcrossProcesses) {
  engine::SetLogLevel(spdlog::level::err);
  const Replays runs = Replay(kDriveThruStage);
  engine::SetLogLevel(spdlog::level::info);

  ASSERT_EQ(runs.first.find("no "), std::string::npos) << runs.first;
  EXPECT_EQ(runs.first, runs.second);
  EXPECT_EQ(runs.first, runs.other);
  EXPECT_NE(runs.first, runs.reseeded) << "another seed draws other orders";
  // Cars were served at the window by the end.
  const std::size_t last = runs.first.rfind("window ");
  ASSERT_NE(last, std::string::npos) << runs.first;
  EXPECT_GT(std::stoi(runs.first.substr(last + 7)), 0) << runs.first;
}

}  // namespace
