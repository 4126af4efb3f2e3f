#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/device/test_files.h"

namespace {

// What one start on the folder finds, as the helper prints it.
struct Check {
  int gems = -1;
  int pack = 0;
  int paid = 0;
  int confirmed = 0;
  int marks = 0;
};

std::filesystem::path Assets() {
  return std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";
}

Check RunCheck(const std::filesystem::path& folder) {
  const std::string command = std::string(WHISKER_PURCHASE_KILL_HELPER) + " '" + folder.string() +
                              "' '" + Assets().string() + "' check";
  Check check;
  FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) {
    return check;
  }
  char line[256] = {};
  if (std::fgets(line, sizeof line, out) != nullptr) {
    std::sscanf(line, "gems %d pack %d paid %d confirmed %d marks %d", &check.gems, &check.pack,
                &check.paid, &check.confirmed, &check.marks);
  }
  ::pclose(out);
  return check;
}

// Starts the buying helper, waits until it buys, lets it run `delay`, then kills it.
bool BuyAndKill(const std::filesystem::path& folder, std::chrono::microseconds delay) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) {
    return false;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    const std::string assets = Assets().string();
    ::execl(WHISKER_PURCHASE_KILL_HELPER, WHISKER_PURCHASE_KILL_HELPER, folder.c_str(),
            assets.c_str(), "buy", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  char said[8] = {};
  const bool buying = ::read(pipeEnds[0], said, sizeof said) > 0;
  ::close(pipeEnds[0]);
  std::this_thread::sleep_for(delay);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return buying && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int KillCount() {
  // scripts/purchase-kill-test.sh runs it long; the suite keeps a short run.
  const char* text = std::getenv("WHISKER_PURCHASE_KILLS");
  const int count = text == nullptr ? 0 : std::atoi(text);
  return count > 0 ? count : 6;
}

TEST(PurchaseKill, EveryPaidTransactionIsGrantedExactlyOnceWhateverMomentTheGameIsKilled) {
  engine::testing::TempFolder data;
  const Check fresh = RunCheck(data.Path());
  ASSERT_GE(fresh.gems, 0) << "the helper did not run";
  std::mt19937 random(20261228);
  // From at once to a few purchases in: each purchase is a few frames and three synced writes.
  std::uniform_int_distribution<int> delayMicros(0, 400'000);
  const int kills = KillCount();
  int landed = 0;
  for (int i = 0; i < kills; ++i) {
    landed += BuyAndKill(data.Path(), std::chrono::microseconds(delayMicros(random))) ? 1 : 0;
  }
  const Check after = RunCheck(data.Path());
  std::printf("purchase kill test: %d kills during purchases, %d paid transactions\n", landed,
              after.paid);
  EXPECT_EQ(landed, kills);
  EXPECT_GT(after.paid, 0);
  EXPECT_EQ(after.confirmed, after.paid) << "every transaction finished at the start after";
  EXPECT_EQ(after.marks, 0);
  // The pack's first purchase brings its gems twice, whether or not it was the one killed.
  EXPECT_EQ(after.gems, fresh.gems + (after.paid + 1) * after.pack);
}

}  // namespace
