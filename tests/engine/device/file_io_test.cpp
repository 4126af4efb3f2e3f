#include "engine/device/file_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/test_files.h"

namespace engine {
namespace {

using engine::testing::FileNames;
using engine::testing::ReadText;
using engine::testing::TempFolder;
using engine::testing::WriteText;

class FileIoTest : public ::testing::Test {
 protected:
  TempFolder temp_;
  std::filesystem::path Target() const { return temp_.Path() / "Master.dat"; }
};

TEST_F(FileIoTest, WriteThenReadGivesTheSameBytes) {
  const std::vector<std::uint8_t> bytes{0x00, 0xff, 0x10, 0x00, 0x7f, '\n', '\r'};
  ASSERT_TRUE(WriteFileAtomic(Target(), bytes));
  const auto back = ReadFile(Target(), 1024);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, bytes);
  EXPECT_EQ(FileNames(temp_.Path()), std::vector<std::string>{"Master.dat"})
      << "no temporary file stays behind";
}

TEST_F(FileIoTest, RewriteReplacesTheWholeFile) {
  ASSERT_TRUE(WriteFileAtomic(Target(), std::string(5000, 'a')));
  ASSERT_TRUE(WriteFileAtomic(Target(), std::string_view("short")));
  EXPECT_EQ(ReadText(Target()), "short");
  ASSERT_TRUE(WriteFileAtomic(Target(), std::string_view()));
  EXPECT_EQ(ReadText(Target()), "");
  EXPECT_EQ(FileNames(temp_.Path()), std::vector<std::string>{"Master.dat"});
}

TEST_F(FileIoTest, MissingFolderFailsWithItsName) {
  const auto result = WriteFileAtomic(temp_.Path() / "absent" / "Master.dat", "x");
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("absent"), std::string::npos) << result.error;
}

TEST_F(FileIoTest, FailedReplaceLeavesTheOldTargetAndNoTemporaryFile) {
  // A folder in the target's place makes the final rename fail after the bytes were written.
  std::filesystem::create_directory(Target());
  WriteText(Target() / "inside.txt", "old contents");
  const auto result = WriteFileAtomic(Target(), "new contents");
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(ReadText(Target() / "inside.txt"), "old contents");
  EXPECT_EQ(FileNames(temp_.Path()), std::vector<std::string>{"Master.dat"});
}

TEST_F(FileIoTest, PathWithoutFileNameFails) {
  EXPECT_FALSE(WriteFileAtomic(temp_.Path() / "", "x"));
}

TEST_F(FileIoTest, ReadRefusesWhatItCannotReturnWhole) {
  WriteText(Target(), "0123456789");
  ASSERT_TRUE(ReadFile(Target(), 10));
  EXPECT_EQ(ReadFile(Target(), 10)->size(), 10u);
  EXPECT_FALSE(ReadFile(Target(), 9)) << "a cut-off read would look like a damaged save";
  EXPECT_FALSE(ReadFile(temp_.Path() / "missing", 100));
  EXPECT_FALSE(ReadFile(temp_.Path(), 100)) << "a folder is not a file";

  WriteText(temp_.Path() / "empty", "");
  const auto empty = ReadFile(temp_.Path() / "empty", 0);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(FileIo, ReadsFilesWhoseSizeIsNotKnownUpFront) {
  // /proc files report size 0 but have contents.
  const auto meminfo = ReadFile("/proc/self/status", 1024 * 1024);
  ASSERT_TRUE(meminfo);
  EXPECT_FALSE(meminfo->empty());
}

}  // namespace
}  // namespace engine
