/*
 * Runs the SQLite-backed document store against a database file in a temporary folder and checks
 * what its set and get calls report. The store answers through tasks posted to the fixture's
 * queue, so a result exists only after that queue has been run; Set and Get hide this by going
 * through Await, which starts the call, runs the queue and returns the result. The tests cover
 * exact round trips, unusual paths, reopening, and paths where no database can be opened.
 */
#include "services/account/cloud_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "services/test_support.h"

namespace services {
namespace {

using testing::LogCapture;
using testing::TempFolder;
using testing::TestFifo;

class CloudStoreTest : public ::testing::Test {
 protected:
  CloudSetResult Set(SqliteCloudStore& store, const std::string& path, const CloudDocument& doc) {
    return Await<CloudSetResult>([&](auto done) { store.SetDocument(path, doc, std::move(done)); });
  }

  CloudGetResult Get(SqliteCloudStore& store, const std::string& path) {
    return Await<CloudGetResult>([&](auto done) { store.GetDocument(path, std::move(done)); });
  }

  // Starts a call with a callback and checks that its result comes once, through the queue.
  template <typename Result, typename Start>
  Result Await(Start start) {
    // Stays empty until the callback runs, so a missing answer can be told from a
    // default-constructed result.
    std::optional<Result> result;
    int calls = 0;
    // The callback writes to locals of this function, so it must not be run after Await has
    // returned.
    start([&](Result r) {
      result = std::move(r);
      ++calls;
    });
    EXPECT_FALSE(result) << "the result must come through the queue";
    queue.RunPending();
    // A second run would deliver a duplicate answer queued during the first one, which the count
    // below then catches.
    queue.RunPending();
    EXPECT_EQ(calls, 1);
    return result.value_or(Result{});
  }

  // The order of these members matters: file is built from folder, so folder has to be initialised
  // first.
  TempFolder folder;
  std::filesystem::path file = folder.Path() / "cloud.sqlite";
  TaskQueue queue;
};

// The text under binary_str is fixed and does not follow the bytes, so two documents made here
// differ only in binary and saveDate.
CloudDocument SaveDocument(CloudBytes bytes, std::int64_t date) {
  return {{"binary", std::move(bytes)},
          {"binary_str", std::string("AAEC")},
          {"saveDate", date},
          {"userid", std::string("uid-1")}};
}

TEST_F(CloudStoreTest, RoundTripKeepsEveryByteAndType) {
  SqliteCloudStore store(file, queue.Poster());
  ASSERT_TRUE(store.IsOpen());
  CloudBytes bytes;
  // Every byte value occurs once, from 255 at i = 0 down to 0 at i = 255, so the data ends in a
  // zero byte that string-style handling would drop.
  for (int i = 0; i < 256; ++i)
    bytes.push_back(static_cast<std::uint8_t>(255 - i));  // zeros and high bytes included
  // The explicit length of 5 keeps the text after the embedded zero; without it the string would
  // end after "te". The large date does not fit in 32 bits, and the empty byte field must come
  // back as bytes, not vanish.
  const CloudDocument doc = {{"binary", bytes},
                             {"binary_str", std::string("te\0xt", 5)},
                             {"saveDate", std::int64_t{639'000'000'000'000'000}},
                             {"negative", std::int64_t{-1}},
                             {"empty", CloudBytes{}}};
  ASSERT_EQ(Set(store, "USERDATA/uid-1", doc).status, CloudStatus::Ok);

  const auto read = Get(store, "USERDATA/uid-1");
  ASSERT_EQ(read.status, CloudStatus::Ok);
  // The comparison covers the type held by each field as well as its value, so a number returned
  // as text would fail.
  EXPECT_EQ(read.document, doc);
}

TEST_F(CloudStoreTest, MissingDocumentIsNotFound) {
  SqliteCloudStore store(file, queue.Poster());
  EXPECT_EQ(Get(store, "USERDATA/nobody").status, CloudStatus::NotFound);
}

TEST_F(CloudStoreTest, PathsWithQuotesAndSqlAreJustNames) {
  SqliteCloudStore store(file, queue.Poster());
  // Pasted into a statement, these would end its string literal early or add clauses to it; bound
  // as values they are ordinary keys.
  const std::string paths[] = {
      "USERDATA/o'brien",
      "USERDATA/\"quoted\"",
      "USERDATA/x'); DROP TABLE documents; --",
      "USERDATA/%' OR '1'='1",
  };
  // All documents are written before any is read, so a path that overwrote or removed another one
  // shows up in the second loop. Each saveDate is the path's index, which identifies the document.
  for (std::size_t i = 0; i < std::size(paths); ++i)
    ASSERT_EQ(Set(store, paths[i], SaveDocument({std::uint8_t(i)}, std::int64_t(i))).status,
              CloudStatus::Ok);
  for (std::size_t i = 0; i < std::size(paths); ++i) {
    const auto read = Get(store, paths[i]);
    ASSERT_EQ(read.status, CloudStatus::Ok) << paths[i];
    EXPECT_EQ(std::get<std::int64_t>(read.document.at("saveDate")), std::int64_t(i)) << paths[i];
  }
  // Lookup is by exact path: "USERDATA/o" is merely the start of a stored path, and "%" would
  // match them all if it acted as a wildcard.
  EXPECT_EQ(Get(store, "USERDATA/o").status, CloudStatus::NotFound);
  EXPECT_EQ(Get(store, "USERDATA/%").status, CloudStatus::NotFound);
}

TEST_F(CloudStoreTest, SetReplacesTheWholeDocument) {
  SqliteCloudStore store(file, queue.Poster());
  Set(store, "USERDATA/uid-1", SaveDocument({1, 2, 3}, 100));
  // This document has no binary fields, so a merge with the first one would leave them behind and
  // the comparison would fail.
  const CloudDocument second = {{"saveDate", std::int64_t{200}}, {"userid", std::string("uid-1")}};
  Set(store, "USERDATA/uid-1", second);
  EXPECT_EQ(Get(store, "USERDATA/uid-1").document, second);
}

TEST_F(CloudStoreTest, EmptyDocumentExists) {
  SqliteCloudStore store(file, queue.Poster());
  Set(store, "USERDATA/uid-1", {});
  const auto read = Get(store, "USERDATA/uid-1");
  EXPECT_EQ(read.status, CloudStatus::Ok);
  EXPECT_TRUE(read.document.empty());
}

TEST_F(CloudStoreTest, DocumentsOutliveTheStoreObject) {
  {
    // The inner scope destroys the first store before the second opens, so the document can come
    // only from the file.
    SqliteCloudStore store(file, queue.Poster());
    Set(store, "USERDATA/uid-1", SaveDocument({9}, 7));
  }
  SqliteCloudStore reopened(file, queue.Poster());
  EXPECT_EQ(Get(reopened, "USERDATA/uid-1").document, SaveDocument({9}, 7));
}

TEST_F(CloudStoreTest, UnopenableStoreAnswersFailedOnce) {
  // SQLite can create a missing database file but not the missing folder above it, so opening
  // fails.
  SqliteCloudStore store(folder.Path() / "no-such-folder" / "cloud.sqlite", queue.Poster());
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(Set(store, "USERDATA/uid-1", {}).status, CloudStatus::Failed);
  EXPECT_EQ(Get(store, "USERDATA/uid-1").status, CloudStatus::Failed);
}

TEST_F(CloudStoreTest, SomethingOtherThanAFileInItsPlaceIsReportedNotOpened) {
  const TestFifo fifo(file);
  ASSERT_TRUE(fifo.Made());
  LogCapture log;
  std::unique_ptr<SqliteCloudStore> store;
  // Opening a FIFO can wait forever for its other end, so the constructor runs under a guard that
  // detects blocking.
  EXPECT_TRUE(fifo.RunsWithoutBlocking(
      [&] { store = std::make_unique<SqliteCloudStore>(file, queue.Poster()); }));
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->IsOpen());
  EXPECT_TRUE(log.Contains("\"" + file.string() + "\" is a FIFO, not a regular file"))
      << log.Text();
  EXPECT_EQ(Set(*store, "USERDATA/uid-1", {}).status, CloudStatus::Failed);
}

TEST_F(CloudStoreTest, AFileThatIsNoDatabaseIsKeptAsideAndAnEmptyStoreStarts) {
  const std::string garbage = "this is not a database, but it may be all that is left";
  {
    std::ofstream out(file, std::ios::binary);
    out << garbage;
  }
  LogCapture log;
  SqliteCloudStore store(file, queue.Poster());
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(Set(store, "USERDATA/uid-1", SaveDocument({1}, 2)).status, CloudStatus::Ok);
  EXPECT_EQ(Get(store, "USERDATA/uid-1").document, SaveDocument({1}, 2));
  EXPECT_TRUE(log.Contains(file.string())) << log.Text();
  // The old file is kept, byte for byte, beside the new store.
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    // rfind with position 0 tests for a prefix. The rest of the name is left open, which is why
    // the folder is searched.
    if (entry.path().filename().string().rfind("cloud.sqlite.bad-", 0) == 0) {
      std::ifstream in(entry.path(), std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
      ++kept;
    }
  }
  EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace services
