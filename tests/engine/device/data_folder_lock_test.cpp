// One game per data folder: the second is told the folder is in use, and the lock goes with
// the first.

#include "engine/device/data_folder_lock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class DataFolderLockTest : public ::testing::Test {
 protected:
  DataFolderLockTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "whisker-lock-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  ~DataFolderLockTest() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

// Whether another process could take the lock now (flock is per open file, so a child that
// opens the folder itself stands for a second game).
bool OtherProcessGetsIt(const std::filesystem::path& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    const auto result = engine::DataFolderLock::Acquire(folder);
    ::_exit(result.lock ? 0 : (result.inUse ? 2 : 3));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(DataFolderLockTest, ASecondGameIsToldTheFolderIsInUseUntilTheFirstLetsGo) {
  {
    auto first = engine::DataFolderLock::Acquire(folder_);
    ASSERT_TRUE(first.lock) << first.error;
    EXPECT_FALSE(OtherProcessGetsIt(folder_));
    const auto second = engine::DataFolderLock::Acquire(folder_);
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.inUse);
    EXPECT_NE(second.error.find("in use"), std::string::npos) << second.error;
  }
  EXPECT_TRUE(OtherProcessGetsIt(folder_));
  // Nothing was written into the folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(DataFolderLockTest, AMissingFolderIsAnErrorNotInUse) {
  const auto result = engine::DataFolderLock::Acquire(folder_ / "missing");
  EXPECT_FALSE(result.lock);
  EXPECT_FALSE(result.inUse);
  EXPECT_FALSE(result.error.empty());
}

}  // namespace
