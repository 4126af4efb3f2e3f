/*
 * Checks the cloud copy of the save: uploading, asking for its date, downloading and discarding.
 * An upload first runs the save hook and then sends the master file; a download is checked and
 * written to the backup path, never over the master. The store and sign-in services post their
 * answers to a task queue, so the helpers start a request, run the queue and return what the
 * callback received. Failures must still be answered and must leave the local files as they were.
 */
#include "platform/vh_cloud_data_prop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/time/time_system.h"
#include "engine/device/test_files.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"
#include "platform/vh_platform_login_prop.h"
#include "playerdata/save/save_codec.h"
#include "services/account/local_sign_in_service.h"
#include "services/support/base64.h"
#include "services/support/task_queue.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using CloudResult = VhCloudDataProp::CloudResult;

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as no bytes, so a missing file shows up as a failed
  // comparison.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  // Opening truncates an older file, and the temporary stream closes at the end of the statement,
  // so the bytes can be read back at once.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

Bytes GoodSave() {
  return ReadFile(std::filesystem::path(WHISKER_TEST_DATA_DIR) / "save" / "golden.dat");
}

class CloudSave : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogLevel(spdlog::level::off);
    TimeSystem::SetClock(&clock);
    TimeSystem::SetTimeServerUrl("");
    // Counts the saves and lets a test make them fail through saveWorks.
    hooks.saveNow = [this] {
      ++saves;
      return saveWorks;
    };
    hooks.saveFilePath = [this] { return master; };
    hooks.backUpSaveFilePath = [this] { return backup; };
    // Runs the real decoder, so damaged bytes are refused for the same reasons as a damaged local
    // save.
    hooks.checkSaveBytes = [](std::span<const std::uint8_t> bytes) {
      return save_codec::Decode(bytes).error;
    };
    // Signs the user in directly, without going through the sign-in service.
    login.fUser = services::CloudUser{"user1"};
    WriteFile(master, GoodSave());
  }
  void TearDown() override {
    // The clock is a member of the fixture, so the global pointer to it must be gone before the
    // fixture is destroyed.
    TimeSystem::SetClock(nullptr);
    engine::SetLogLevel(spdlog::level::info);
  }

  std::optional<bool> Upload() {
    // Stays empty if the callback never runs, which keeps a missing answer apart from a negative
    // one. The callback writes to this local, so the queue must run before the function returns.
    std::optional<bool> uploaded;
    cloud.UpLoadData([&uploaded](bool ok) { uploaded = ok; });
    queue.RunPending();
    return uploaded;
  }
  std::optional<CloudResult> Download() {
    std::optional<CloudResult> result;
    cloud.DownLoadData([&result](CloudResult r) { result = r; });
    queue.RunPending();
    return result;
  }
  std::optional<std::pair<CloudResult, std::int64_t>> Date() {
    std::optional<std::pair<CloudResult, std::int64_t>> date;
    cloud.GetSaveDate([&date](CloudResult r, std::int64_t ticks) { date.emplace(r, ticks); });
    queue.RunPending();
    return date;
  }
  void PutDocument(const services::CloudDocument& document) {
    // Writes straight to the store under the path that belongs to user1, so a test can plant
    // documents an upload would not produce.
    store.SetDocument("USERDATA/user1", document, {});
    queue.RunPending();
  }

  // The order of these members matters. The folder comes first because the paths and the database
  // lie in it, the queue comes before the services that post to it, and the login comes before the
  // cloud object that asks it for the user. Destruction runs the other way, so the store is gone
  // before its folder.
  engine::testing::TempFolder data;
  std::filesystem::path master = data.Path() / "Master.dat";
  std::filesystem::path backup = data.Path() / "Master.dat.backup";
  engine::FakeClock clock{engine::DateTime::FromUnixSeconds(1'772'445'600).Ticks()};
  services::TaskQueue queue;
  services::SqliteCloudStore store{data.Path() / "cloud.sqlite", queue.Poster()};
  services::LocalSignInService signIn{{data.Path() / "accounts.json"}, queue.Poster()};
  PlatformHooks hooks;
  VhPlatformLoginProp login{signIn, hooks};
  VhCloudDataProp cloud{store, login, hooks};
  int saves = 0;
  bool saveWorks = true;
};

TEST_F(CloudSave, AnUploadSavesFirstAndADownloadBringsBackTheSameBytes) {
  EXPECT_EQ(Upload(), true);
  EXPECT_EQ(saves, 1) << "the copy holds the latest state";
  const auto date = Date();
  ASSERT_TRUE(date);
  EXPECT_EQ(date->first, CloudResult::Success);
  EXPECT_EQ(date->second, TimeSystem::GetCurTime().Ticks());

  EXPECT_EQ(Download(), CloudResult::Success);
  // The download lands in the backup file, and the master is left for a later step to replace.
  EXPECT_EQ(ReadFile(backup), GoodSave());
  EXPECT_EQ(ReadFile(master), GoodSave());

  // A second upload replaces the first, date and all.
  clock.AdvanceNanos(60'000'000'000);
  Bytes later = GoodSave();
  WriteFile(master, later);
  EXPECT_EQ(Upload(), true);
  // The clock has moved on by 60 seconds, so the first upload's date would not match here.
  EXPECT_EQ(Date()->second, TimeSystem::GetCurTime().Ticks());

  EXPECT_TRUE(cloud.DiscardDownloadedData());
  EXPECT_FALSE(std::filesystem::exists(backup)) << "a declined copy is not promoted later";
}

TEST_F(CloudSave, AnEmptyTextCopyFallsBackToTheBinaryOne) {
  // The last field is the text form of the save. It is empty here, so the bytes in the first field
  // are used.
  PutDocument(VhCloudDataProp::ToDocument({GoodSave(), 5, "user1", ""}));
  EXPECT_EQ(Download(), CloudResult::Success);
  EXPECT_EQ(ReadFile(backup), GoodSave());
}

TEST_F(CloudSave, NoDocumentGivesDateZeroAndWritesNothing) {
  const auto date = Date();
  ASSERT_TRUE(date);
  EXPECT_EQ(date->first, CloudResult::NoDocument);
  EXPECT_EQ(date->second, 0);
  EXPECT_EQ(Download(), CloudResult::NoDocument);
  EXPECT_FALSE(std::filesystem::exists(backup));
}

TEST_F(CloudSave, ACorruptDownloadLeavesTheSaveByteIdenticalAndReportsFailure) {
  const Bytes good = GoodSave();
  const std::string text = services::Base64Encode(good);
  // Half a save is still valid Base64 once encoded, so this case gets past the text decoding and
  // must be caught by the save check.
  Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  Bytes flipped = good;
  // Inverting all eight bits guarantees that the byte really changes.
  flipped[flipped.size() / 2] ^= 0xFF;
  struct Case {
    const char* name;
    services::CloudDocument document;
  };
  // The first three rows pair damaged text with good binary data and still have to fail: the
  // binary copy is used when the text is empty, not when it is broken. The "user2" row holds a
  // good save and fails on the owner alone.
  const Case cases[] = {
      {"a line break in the text",
       VhCloudDataProp::ToDocument({good, 1, "user1", text.substr(0, 8) + "\n" + text.substr(8)})},
      {"a stray character", VhCloudDataProp::ToDocument({good, 1, "user1", "*" + text.substr(1)})},
      {"padding missing",
       VhCloudDataProp::ToDocument({good, 1, "user1", text.substr(0, text.size() - 1)})},
      {"a cut-off save",
       VhCloudDataProp::ToDocument({{}, 1, "user1", services::Base64Encode(truncated)})},
      {"a flipped byte", VhCloudDataProp::ToDocument({flipped, 1, "user1", ""})},
      {"another user's copy", VhCloudDataProp::ToDocument({good, 1, "user2", text})},
      {"no save in it", {{"saveDate", std::int64_t{1}}, {"userid", std::string("user1")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutDocument(c.document);
    EXPECT_EQ(Download(), CloudResult::Failed);
    EXPECT_EQ(ReadFile(master), good);
    EXPECT_FALSE(std::filesystem::exists(backup));
  }
}

TEST_F(CloudSave, EveryRequestIsAnsweredWhenTheStoreOrTheUserIsMissing) {
  // SQLite creates a missing database file but not a missing folder, so this store cannot open.
  services::SqliteCloudStore broken{data.Path() / "missing" / "cloud.sqlite", queue.Poster()};
  ASSERT_FALSE(broken.IsOpen());
  VhCloudDataProp failing{broken, login, hooks};
  std::vector<std::string> answers;
  // Sends the three kinds of request and then runs the queue once, so the answers are listed in
  // the order they were asked.
  const auto ask = [&](VhCloudDataProp& prop) {
    prop.UpLoadData([&answers](bool ok) { answers.push_back(ok ? "uploaded" : "not uploaded"); });
    prop.GetSaveDate([&answers](CloudResult r, std::int64_t) {
      answers.push_back(r == CloudResult::Failed ? "no date" : "date");
    });
    prop.DownLoadData([&answers](CloudResult r) {
      answers.push_back(r == CloudResult::Failed ? "no download" : "download");
    });
    queue.RunPending();
  };
  const std::vector<std::string> failed = {"not uploaded", "no date", "no download"};
  ask(failing);
  EXPECT_EQ(answers, failed) << "a read that fails still ends its wait";
  answers.clear();
  login.fUser.reset();
  ask(cloud);
  EXPECT_EQ(answers, failed) << "signed out";
  answers.clear();
  login.fUser = services::CloudUser{"user1"};
  saveWorks = false;
  cloud.UpLoadData([&answers](bool ok) { answers.push_back(ok ? "uploaded" : "not uploaded"); });
  // The queue has not run since the request, so a failed save is answered inside the call itself.
  EXPECT_EQ(answers, std::vector<std::string>{"not uploaded"}) << "an unsaved state is not sent";
  // Asking for the date also runs the queue, so an upload still under way would have shown up
  // here.
  EXPECT_EQ(Date()->first, CloudResult::NoDocument);
}

TEST(CloudSavePath, AUserIdNamesOneDocumentOnly) {
  EXPECT_EQ(VhCloudDataProp::DocumentPath("a1B2-c_3"), "USERDATA/a1B2-c_3");
  // A slash or dots in an id could point to another document, so such ids give no path at all
  // instead of a cleaned-up one.
  for (const char* id : {"", "../x", "a/b", "a b", "x\n"}) {
    EXPECT_FALSE(VhCloudDataProp::DocumentPath(id)) << id;
  }
}

}  // namespace
