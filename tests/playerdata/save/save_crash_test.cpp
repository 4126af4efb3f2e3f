#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "playerdata/player_data_fixture.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/user_data_system.h"

namespace player_data_test {
namespace {

// A save big enough that a kill often lands in the middle of writing it.
void Grow(UserDataSystem& store, int step) {
  store.Cash.Set(store.Cash.Value() + 1);
  store.mainData->Money().Set(engine::BigInteger(step) * engine::BigInteger(1'000'003));
  for (int i = 0; i < 50; ++i) {
    store.AddCostume(std::make_shared<CostumeData>(0, 1001 + i % 2, 1 + step % 11, 1 + i));
  }
  store.Tutorial.push_back("t" + std::to_string(step));
  if (store.CostumeData.Count() > 400) {
    store.CostumeData.Clear();
  }
}

[[noreturn]] void SaveForever(UserDataSystem& store) {
  for (int step = 1;; ++step) {
    Grow(store, step);
    store.SaveFile();
  }
}

class SaveCrashTest : public PlayerDataTest {};

TEST_F(SaveCrashTest, KilledInTheMiddleOfSavingAlwaysLeavesALoadableSave) {
  std::mt19937 random(424242);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  constexpr int kRounds = 40;
  int previousCash = -1;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = LoadedStore();
      SaveForever(*store);
    }
    // Let the first round write at least once, then kill at a point of the seeded sequence.
    for (int wait = 0; wait < 2000 && !std::filesystem::exists(SavePath()); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The save is always one whole buffer, and progress never goes backwards.
    const auto decoded = save_codec::Decode(ReadBytes(SavePath()));
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_GE(decoded.state->cash, previousCash);
    previousCash = decoded.state->cash;
    auto store = LoadedStore();
    EXPECT_EQ(store->Cash.Value(), decoded.state->cash);
    EXPECT_TRUE(FilesStartingWith(folder_.Path(), "Master.dat.bad-").empty());
  }
}

}  // namespace
}  // namespace player_data_test
