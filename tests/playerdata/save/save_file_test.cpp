/*
 * Puts real files, pipes, folders and links on disk and checks which status save_file::Read gives
 * for them: Read with the bytes, Missing, Failed or Damaged. The tests build their entries in
 * temporary folders and call Read on the path. For failures they also search the error text, since
 * the status alone does not tell which path or step failed.
 */
#include "playerdata/save/save_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "playerdata/player_data_fixture.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/save/without_file_override.h"

namespace player_data_test {
namespace {

using Status = save_file::ReadResult::Status;

class SaveFileRead : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_.Path() / "Master.dat"; }
  TempFolder folder_;
};

TEST_F(SaveFileRead, WhatIsThereDecidesTheOutcome) {
  WriteBytes(File(), {1, 2, 3});
  save_file::ReadResult read = save_file::Read(File());
  EXPECT_EQ(read.status, Status::Read);
  EXPECT_EQ(read.bytes, (Bytes{1, 2, 3}));

  std::filesystem::remove(File());
  EXPECT_EQ(save_file::Read(File()).status, Status::Missing);
}

// None of these may block or be taken for a damaged save: each is reported as unreadable and
// named, so the game can stop without touching it.
TEST_F(SaveFileRead, ThingsThatAreNoRegularFileAreUnreadableNotWaitedOn) {
  struct Case {
    const char* name;
    // Returns void because ASSERT_EQ may only be used in a function that does.
    void (*make)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
      {"link to a pipe",
       [](const std::filesystem::path& p) {
         const auto pipe = p.parent_path() / "pipe";
         ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
         std::filesystem::create_symlink(pipe, p);
       }},
      {"link to nothing",
       [](const std::filesystem::path& p) {
         // The target is never created. The link itself exists, so the expected status is Failed,
         // where an absent Master.dat gives Missing.
         std::filesystem::create_symlink(p.parent_path() / "gone", p);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder per case, because they all create an entry named Master.dat and a second one
    // would collide with the first.
    TempFolder folder;
    const auto file = folder.Path() / "Master.dat";
    c.make(file);
    const save_file::ReadResult read = save_file::Read(file);
    EXPECT_EQ(read.status, Status::Failed);
    EXPECT_NE(read.error.find(file.string()), std::string::npos) << read.error;
  }
}

TEST_F(SaveFileRead, NoPermissionOrAnIoErrorIsAFailureNotDamage) {
  WriteBytes(File(), {1, 2, 3});
  ::chmod(File().c_str(), 0);
  {
    // Mode 0 does not stop a process privileged to override file permissions, such as one run by
    // root, so the expected denial depends on this guard.
    WithoutFileOverride noOverride;
    const save_file::ReadResult read = save_file::Read(File());
    EXPECT_EQ(read.status, Status::Failed);
    EXPECT_NE(read.error.find("Permission denied"), std::string::npos) << read.error;
  }
  // A regular file whose read fails: the kernel gives EIO for this one at offset 0.
  const auto ioError = folder_.Path() / "io-error.dat";
  // Opening through the link succeeds and the failure comes from the read itself, hence "cannot
  // read" below.
  std::filesystem::create_symlink("/proc/self/mem", ioError);
  const save_file::ReadResult read = save_file::Read(ioError);
  EXPECT_EQ(read.status, Status::Failed);
  EXPECT_NE(read.error.find("cannot read"), std::string::npos) << read.error;
}

TEST_F(SaveFileRead, AFileLargerThanAnySaveIsDamaged) {
  {
    std::ofstream out(File(), std::ios::binary);
    // Seeking to offset kMaxSaveBytes and writing one byte there makes the file kMaxSaveBytes + 1
    // long, one byte over the limit, without writing the bytes before it.
    out.seekp(static_cast<std::streamoff>(save_codec::kMaxSaveBytes));
    out.put('x');
  }
  EXPECT_EQ(save_file::Read(File()).status, Status::Damaged);
}

}  // namespace
}  // namespace player_data_test
