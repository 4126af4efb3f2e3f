/*
 * Writes, reads, cleans up and moves real files in a fresh temporary folder, then checks both the
 * returned value and what is left on disk. Writes must replace the target whole or leave it alone,
 * with no temporary file behind. Reads must return the complete contents or name the reason they
 * cannot. Listing the folder after an operation is how stray files are caught.
 */
#include "engine/device/file_io.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/device/test_files.h"
#include "engine/time/date_time.h"

namespace engine {
namespace {

using engine::testing::FileNames;
using engine::testing::MakeUnreadable;
using engine::testing::ReadText;
using engine::testing::TempFolder;
using engine::testing::TestFifo;
using engine::testing::WriteText;

// Each test gets its own folder, removed with its contents when the fixture is destroyed. Target()
// only builds a path, so the file does not exist until a test creates it.
class FileIoTest : public ::testing::Test {
 protected:
  TempFolder temp_;
  std::filesystem::path Target() const { return temp_.Path() / "Master.dat"; }
};

TEST_F(FileIoTest, WriteThenReadGivesTheSameBytes) {
  // Zero bytes and line endings would be lost or changed if the data were handled as a C string or
  // as text.
  const std::vector<std::uint8_t> bytes{0x00, 0xff, 0x10, 0x00, 0x7f, '\n', '\r'};
  ASSERT_TRUE(WriteFileAtomic(Target(), bytes));
  const auto back = ReadFile(Target(), 1024);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, bytes);
  EXPECT_EQ(FileNames(temp_.Path()), std::vector<std::string>{"Master.dat"})
      << "no temporary file stays behind";
}

TEST_F(FileIoTest, RewriteReplacesTheWholeFile) {
  // The long first version matters: if the second write went over it without truncating, 4995 old
  // bytes would follow "short". Empty contents are valid too and leave an empty file, not a
  // missing one.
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
  // The inner file shows that the folder was neither emptied nor replaced. FileNames lists only
  // the top level, so the folder itself is the single name expected below.
  WriteText(Target() / "inside.txt", "old contents");
  const auto result = WriteFileAtomic(Target(), "new contents");
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(ReadText(Target() / "inside.txt"), "old contents");
  EXPECT_EQ(FileNames(temp_.Path()), std::vector<std::string>{"Master.dat"});
}

TEST_F(FileIoTest, TheReplacedFileCanBeKeptUnderASecondName) {
  const auto kept = temp_.Path() / "Master.dat.lastgood";
  AtomicWriteOptions options;
  options.keepPreviousAs = kept;
  // The lambda holds options by reference, so changing sync further down applies to the fourth
  // write as well. The text is passed as a view of its bytes, without a copy.
  const auto write = [&](std::string_view text) {
    return WriteFileAtomic(
        Target(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        options);
  };
  ASSERT_TRUE(write("first"));
  EXPECT_FALSE(std::filesystem::exists(kept)) << "nothing was replaced yet";
  ASSERT_TRUE(write("second"));
  EXPECT_EQ(ReadText(kept), "first");
  // Only one earlier version is kept. This write moves "second" into the kept name, and "first" is
  // gone.
  ASSERT_TRUE(write("third"));
  EXPECT_EQ(ReadText(Target()), "third");
  EXPECT_EQ(ReadText(kept), "second");
  EXPECT_EQ(FileNames(temp_.Path()),
            (std::vector<std::string>{"Master.dat", "Master.dat.lastgood"}));
  // Keeping the previous file must not depend on syncing.
  options.sync = false;
  ASSERT_TRUE(write("fourth"));
  EXPECT_EQ(ReadText(kept), "third");
}

TEST_F(FileIoTest, StaleTemporaryFilesOfOurWritesAreRemovedAndNothingElse) {
  // Names as a write cut short leaves them, next to look-alikes that are someone else's.
  const std::vector<std::string> ours = {".Master.dat.tmp-a1B2c3", ".store_ledger.json.tmp-ZZ09zz",
                                         ".Master.dat.tmp-q1w2e3.prev"};
  // Each look-alike breaks one part of the pattern: "toolong" has seven characters, "x.tmp-abcdef"
  // has no leading dot, "ab!de1" has a character that is neither letter nor digit, and
  // ".tmp-abcdef" has no target name before the suffix.
  const std::vector<std::string> kept = {"Master.dat", ".Master.dat.tmp-toolong", "x.tmp-abcdef",
                                         ".Master.dat.tmp-ab!de1", ".tmp-abcdef"};
  for (const auto& name : ours) {
    WriteText(temp_.Path() / name, "partial");
  }
  for (const auto& name : kept) {
    WriteText(temp_.Path() / name, "keep");
  }
  // A folder and a link with our pattern are not files we made.
  std::filesystem::create_directory(temp_.Path() / ".dir.tmp-abcdef");
  // The link leads to a regular file, so a check that followed links would take it for one and
  // delete it.
  std::filesystem::create_symlink(temp_.Path() / "Master.dat", temp_.Path() / ".l.tmp-abcdef");

  std::string error;
  EXPECT_EQ(RemoveStaleTempFiles(temp_.Path(), &error), 3);
  EXPECT_EQ(error, "");
  std::vector<std::string> expected = kept;
  expected.push_back(".dir.tmp-abcdef");
  expected.push_back(".l.tmp-abcdef");
  // FileNames returns sorted names, so the expected list needs the same order to compare equal.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FileNames(temp_.Path()), expected);
  EXPECT_EQ(RemoveStaleTempFiles(temp_.Path() / "absent", &error), 0);
  EXPECT_EQ(error, "") << "a folder not made yet holds nothing to clean";
}

TEST_F(FileIoTest, PathWithoutFileNameFails) {
  // Appending an empty name leaves a path that ends in a slash, which has no file name to write
  // to.
  EXPECT_FALSE(WriteFileAtomic(temp_.Path() / "", "x"));
}

TEST_F(FileIoTest, ReadRefusesWhatItCannotReturnWhole) {
  WriteText(Target(), "0123456789");
  // The limit is inclusive: ten bytes fit a limit of 10 and are refused at 9.
  ASSERT_TRUE(ReadFile(Target(), 10));
  EXPECT_EQ(ReadFile(Target(), 10)->size(), 10u);
  EXPECT_FALSE(ReadFile(Target(), 9)) << "a cut-off read would look like a damaged save";
  EXPECT_FALSE(ReadFile(temp_.Path() / "missing", 100));
  EXPECT_FALSE(ReadFile(temp_.Path(), 100)) << "a folder is not a file";

  WriteText(temp_.Path() / "empty", "");
  // An empty file is a success holding an empty vector, which callers can tell apart from a
  // failure. It fits even a limit of zero.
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

TEST_F(FileIoTest, ReadSaysWhatIsWrongWithAFileItCannotRead) {
  const auto folder = temp_.Path();
  WriteText(folder / "regular", "{}");
  WriteText(folder / "big", std::string(200, 'x'));
  std::filesystem::create_directory(folder / "folder");
  // The first argument is what the link points to and the second is the link itself. The target
  // need not exist yet, which is how the loop and the dangling link can be made.
  std::filesystem::create_symlink(folder / "loop-b", folder / "loop-a");
  std::filesystem::create_symlink(folder / "loop-a", folder / "loop-b");
  std::filesystem::create_symlink(folder / "nowhere", folder / "dangling");
  std::filesystem::create_symlink(folder / "regular", folder / "link");
  WriteText(folder / "file", "x");

  struct Case {
    std::filesystem::path path;
    FileProblem problem;
    std::string said;  // part of the message
  };
  // Links are followed, so "link" reads as the file behind it and "dangling" counts as missing. A
  // path that goes through a regular file, such as "file/inside", is missing too. "big" holds 200
  // bytes against the limit of 100 used below.
  const Case cases[] = {
      {folder / "regular", FileProblem::None, ""},
      {folder / "link", FileProblem::None, ""},
      {folder / "missing", FileProblem::Missing, "does not exist"},
      {folder / "dangling", FileProblem::Missing, "does not exist"},
      {folder / "file" / "inside", FileProblem::Missing, "does not exist"},
      {folder / "folder", FileProblem::NotRegular, "is a folder, not a regular file"},
      {"/dev/null", FileProblem::NotRegular, "is a character device, not a regular file"},
      {folder / "loop-a", FileProblem::Loop, "loop of symbolic links"},
      {folder / "big", FileProblem::TooLarge, "larger than 100 bytes"},
  };
  for (const Case& c : cases) {
    const FileRead read = ReadRegularFile(c.path, 100);
    EXPECT_EQ(read.problem, c.problem) << c.path;
    EXPECT_EQ(read.Ok(), c.problem == FileProblem::None) << c.path;
    if (c.problem == FileProblem::None) {
      EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "{}");
      EXPECT_TRUE(read.message.empty());
      EXPECT_TRUE(CheckRegularFile(c.path).Ok());
      continue;
    }
    // The message names the path as the caller gave it, not the place a link leads to.
    EXPECT_NE(read.message.find(c.path.string()), std::string::npos) << read.message;
    EXPECT_NE(read.message.find(c.said), std::string::npos) << read.message;
    EXPECT_FALSE(ReadFile(c.path, 100)) << c.path;
    // CheckRegularFile takes no size limit, so it cannot report a file as too large.
    if (c.problem != FileProblem::TooLarge) {
      EXPECT_EQ(CheckRegularFile(c.path).problem, c.problem) << c.path;
    }
  }
}

TEST_F(FileIoTest, ReadOfAFifoReportsItInsteadOfWaitingForAWriter) {
  const TestFifo fifo(temp_.Path() / "Master.dat");
  ASSERT_TRUE(fifo.Made());
  FileRead read;
  // Starts with a value, so finding it empty afterwards proves that ReadFile ran and failed.
  std::optional<std::vector<std::uint8_t>> bytes{std::vector<std::uint8_t>{1}};
  // The call runs on a second thread that is joined before this returns, so read and bytes can be
  // inspected below without a race.
  EXPECT_TRUE(fifo.RunsWithoutBlocking([&] {
    read = ReadRegularFile(fifo.Path(), 1024);
    bytes = ReadFile(fifo.Path(), 1024);
  }));
  EXPECT_EQ(read.problem, FileProblem::NotRegular);
  EXPECT_NE(read.message.find("is a FIFO, not a regular file"), std::string::npos) << read.message;
  EXPECT_FALSE(bytes);
  EXPECT_EQ(CheckRegularFile(fifo.Path()).problem, FileProblem::NotRegular);
}

TEST_F(FileIoTest, ReadWithoutPermissionIsNotMissing) {
  // The helper creates the file itself, so a false answer means the setup was impossible here, not
  // that reading went wrong.
  if (!MakeUnreadable(Target()))
    GTEST_SKIP() << "no file here that this user may not read";
  const FileRead read = ReadRegularFile(Target(), 100);
  EXPECT_EQ(read.problem, FileProblem::Permission);
  EXPECT_NE(read.message.find("no permission to read \"" + Target().string() + "\""),
            std::string::npos)
      << read.message;
  // Telling what kind of file it is takes no read permission on the file, so this check passes
  // where the read fails.
  EXPECT_TRUE(CheckRegularFile(Target()).Ok()) << "a regular file, only not ours to read";
}

TEST_F(FileIoTest, MoveAsideStampedKeepsEveryCopyUnderADatedName) {
  // The stamp is fixed so that the names are predictable: 2026-03-04 05:06:07 becomes
  // "20260304-050607".
  const DateTime stamp = *DateTime::FromCivil({2026, 3, 4, 5, 6, 7});
  WriteText(Target(), "first");
  std::string error;
  const auto first = MoveAsideStamped(Target(), stamp, &error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->filename(), "Master.dat.bad-20260304-050607");

  // Within the same second the next copy gets its own name; a FIFO moves like a file.
  const TestFifo fifo(Target());
  // mkfifo fails on a name already in use, so this also shows that the first move freed the path.
  ASSERT_TRUE(fifo.Made());
  const auto second = MoveAsideStamped(Target(), stamp, &error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->filename(), "Master.dat.bad-20260304-050607-2");
  EXPECT_EQ(ReadText(*first), "first");
  // symlink_status looks at the name itself without following a link or opening anything.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Target())));

  EXPECT_FALSE(MoveAsideStamped(temp_.Path() / "missing", stamp, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
