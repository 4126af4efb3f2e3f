/*
 * Plays the same scripted session several times and compares a text record of each: seed 1 once in
 * a forked child and twice in this process, then seed 2 once. The child runs and is reaped before
 * the parent boots a game, and it hands its record over through a file in the test's temp
 * directory. Runs with the same seed must give identical text, and the other seed must give a
 * different one.
 */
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
#include "engine/log/log.h"
#include "floor_test_session.h"
#include "playerdata/user_data_system.h"
#include "restaurant/headless_floor.h"
#include "restaurant/in_game_restaurant.h"
#include "restaurant/scripted_player.h"

namespace {

using floor_testing::ShippedAssets;

constexpr int kCheckpoints = 10;
// Ten points 90 seconds apart make each record cover 900 game seconds.
constexpr int kSecondsBetween = 90;

// The floor's checksum and the money at fixed points of a played session, as text.
std::string PlayedRecord(const std::filesystem::path& folder, std::uint64_t seed) {
  std::ostringstream record;
  HeadlessFloor session(ShippedAssets(), folder, seed);
  if (!session.Boot()) {
    // Two runs that both fail to boot would give equal text, so the test rules this marker out
    // before it compares records.
    return "no boot";
  }
  ScriptedPlayer player;
  for (int point = 0; point < kCheckpoints; ++point) {
    session.PlaySeconds(kSecondsBetween, player);
    const InGameRestaurant* restaurant = session.Restaurant();
    record << point << ' ' << (restaurant == nullptr ? 0 : restaurant->FloorChecksum()) << ' '
           << GameRoot::Instance()->UserData().CurMode->Money().Value().ToString() << ' '
           << player.Purchases() << '\n';
  }
  return record.str();
}

std::filesystem::path Folder(const std::string& name) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / ("replay_" + name);
  // A save left by an earlier run would change the starting state, so the folder goes first; a
  // missing folder is no error here.
  std::filesystem::remove_all(folder);
  return folder;
}

TEST(FloorReplay, TheSameSeedAndPlayerGiveTheSameFloorAndMoneyInAndAcrossProcesses) {
  engine::SetLogLevel(spdlog::level::err);
  // The other process first, before this one has booted anything it could inherit.
  const auto childFile = Folder("child") / "record.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string record = PlayedRecord(Folder("child_data"), 1);
    std::filesystem::create_directories(childFile.parent_path());
    std::ofstream(childFile) << record;
    // The temporary stream above is already destroyed, so the record is on file. _exit then skips
    // the exit handlers and the rest of the test run that the child copied from its parent.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  const std::string first = PlayedRecord(Folder("first"), 1);
  const std::string second = PlayedRecord(Folder("second"), 1);
  std::ifstream in(childFile);
  const std::string other((std::istreambuf_iterator<char>(in)), {});
  engine::SetLogLevel(spdlog::level::info);

  ASSERT_NE(first, "no boot");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, other);
  // The session really played: by the end it had bought more than its first machines.
  EXPECT_EQ(first.find(" 0\n"), std::string::npos) << first;
  const std::string reseeded = PlayedRecord(Folder("reseeded"), 2);
  EXPECT_NE(first, reseeded) << "another seed draws other orders";
}

}  // namespace
