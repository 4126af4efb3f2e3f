/*
 * Checks FileRemoteConfig, which lays whole numbers from a JSON file over built-in defaults. The
 * calls come in order: SetDefaults, Fetch, then Activate, which makes the fetched values visible
 * to GetInt. Completions wait in the TaskQueue, so RunPending has to run before a result can be
 * read. A file with anything wrong in it fails the fetch as a whole, leaves the defaults in force
 * and is set aside, so the next fetch finds no file, which counts as success.
 */
#include "services/remote_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/test_support.h"

namespace services {
namespace {

using testing::AsideCopies;
using testing::LogCapture;
using testing::MakeUnreadable;
using testing::TempFolder;
using testing::TestFifo;
using testing::WriteText;

class RemoteConfigTest : public ::testing::Test {
 protected:
  void WriteRemote(const std::string& text) { WriteText(file, text); }

  // Runs defaults, fetch and activate as the game does, draining the queue after each step.
  std::optional<FetchStatus> FetchAndActivate() {
    config.SetDefaults({{"offline_reward_max_time", 7200}, {"appopen_ad_first_stage", 3}}, {});
    // Stays empty if the completion never runs, which the tests can tell from a failure.
    std::optional<FetchStatus> fetched;
    config.Fetch([&](FetchStatus status) { fetched = status; });
    queue.RunPending();
    if (fetched == FetchStatus::Success) {
      config.Activate({});
      queue.RunPending();
    }
    return fetched;
  }

  TempFolder folder;
  std::filesystem::path file = folder.Path() / "remote_config.json";
  // Declared before config, which takes its post function from this queue.
  TaskQueue queue;
  FileRemoteConfig config{file, queue.Poster()};
};

// Without content no file is written. An empty extra means GetInt must find no value for that key.
struct FetchCase {
  const char* name;
  std::optional<std::string> content;
  FetchStatus status;
  std::optional<std::int64_t> firstStage;
  std::optional<std::int64_t> extra;
};

class RemoteConfigFetch : public RemoteConfigTest,
                          public ::testing::WithParamInterface<FetchCase> {};

TEST_P(RemoteConfigFetch, AppliesOnlyAWholeGoodFile) {
  const auto& c = GetParam();
  if (c.content)
    WriteRemote(*c.content);
  EXPECT_EQ(FetchAndActivate(), c.status);
  EXPECT_EQ(config.GetInt("appopen_ad_first_stage"), c.firstStage);
  EXPECT_EQ(config.GetInt("extra_key"), c.extra);
  // No case's file names this key, so its default has to survive every outcome: fetched values are
  // merged in and do not replace the set.
  EXPECT_EQ(config.GetInt("offline_reward_max_time"), 7200);
}

// The edges are those of a signed 64-bit value: 9223372036854775808 is 2^63, one too many, while
// -2^63 is accepted. 4294967301 is 2^32 + 5, so a cut to 32 bits would give a believable 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigFetch,
    ::testing::Values(
        FetchCase{"Good", R"({"appopen_ad_first_stage": 5, "extra_key": -2})", FetchStatus::Success,
                  5, -2},
        FetchCase{"Missing", std::nullopt, FetchStatus::Success, 3, std::nullopt},
        FetchCase{"EmptyObject", "{}", FetchStatus::Success, 3, std::nullopt},
        FetchCase{"NotJson", R"({"appopen_ad_first_stage": 5,)", FetchStatus::Failure, 3,
                  std::nullopt},
        FetchCase{"NotAnObject", "[5]", FetchStatus::Failure, 3, std::nullopt},
        // One bad value spoils the file: nothing of it is applied.
        FetchCase{"TextValue", R"({"appopen_ad_first_stage": 5, "extra_key": "7"})",
                  FetchStatus::Failure, 3, std::nullopt},
        FetchCase{"Fraction", R"({"appopen_ad_first_stage": 5.5})", FetchStatus::Failure, 3,
                  std::nullopt},
        FetchCase{"Beyond64Bits", R"({"appopen_ad_first_stage": 9223372036854775808})",
                  FetchStatus::Failure, 3, std::nullopt},
        // Wider than 32 bits but a valid 64-bit value: handed over whole for the caller to judge.
        FetchCase{"Beyond32Bits", R"({"appopen_ad_first_stage": 4294967301})", FetchStatus::Success,
                  4294967301, std::nullopt},
        FetchCase{"Lowest64", R"({"extra_key": -9223372036854775808})", FetchStatus::Success, 3,
                  INT64_MIN}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(RemoteConfigTest, FailedFetchSaysWhatIsWrongAndSetsTheFileAside) {
  struct Case {
    const char* name;
    // Returns void because ASSERT_TRUE, used in one of these lambdas, can only leave a function
    // that returns nothing.
    std::function<void(const std::filesystem::path&)> make;
    std::string said;
  };
  // The large file is valid JSON padded with 2 << 20 spaces, 2 MiB, so its size is the only thing
  // wrong. The link points at itself.
  const Case cases[] = {
      {"folder", [](const auto& p) { std::filesystem::create_directory(p); },
       "is a folder, not a regular file"},
      {"too large",
       [](const auto& p) { WriteText(p, "{\"k\": 1" + std::string(2 << 20, ' ') + "}"); },
       "is larger than"},
      {"link loop", [](const auto& p) { std::filesystem::create_symlink(p, p); },
       "is a loop of symbolic links"},
      {"no permission", [](const auto& p) { ASSERT_TRUE(MakeUnreadable(p)); }, ""},
      {"not JSON", [](const auto& p) { WriteText(p, "{\"k\": "); }, "is not valid JSON"},
      {"array", [](const auto& p) { WriteText(p, "[5]"); }, "holds a JSON array"},
      {"text value", [](const auto& p) { WriteText(p, R"({"k": "7"})"); },
       "key \"k\" in \"" + std::string("{file}") + "\" is a string, not a 64-bit whole number"},
  };
  for (const Case& c : cases) {
    TempFolder data;
    const auto remote = data.Path() / "remote_config.json";
    c.make(remote);
    FileRemoteConfig fresh(remote, queue.Poster());
    LogCapture log;
    std::optional<FetchStatus> fetched;
    fresh.Fetch([&](FetchStatus status) { fetched = status; });
    queue.RunPending();
    EXPECT_EQ(fetched, FetchStatus::Failure) << c.name;
    std::string said = c.said;
    // Three forms: a text with {file} gets the path put in, an empty one stands for the permission
    // message, and the rest follow the quoted path.
    if (const auto at = said.find("{file}"); at != std::string::npos)
      said.replace(at, 6, remote.string());
    else if (said.empty())
      said = "no permission to read \"" + remote.string() + "\"";
    else
      said = "\"" + remote.string() + "\" " + said;
    EXPECT_TRUE(log.Contains(said)) << c.name << ": " << said << " in " << log.Text();
    EXPECT_FALSE(log.Contains("not a JSON object")) << c.name;
    EXPECT_EQ(AsideCopies(data.Path(), "remote_config.json").size(), 1u) << c.name;

    // The bad file is gone from its path, and a missing file counts as success. fetched still
    // holds Failure here, so Success proves that this second completion ran.
    fresh.Fetch([&](FetchStatus status) { fetched = status; });
    queue.RunPending();
    EXPECT_EQ(fetched, FetchStatus::Success) << c.name << ": the next fetch starts clean";
  }
}

TEST_F(RemoteConfigTest, FifoInPlaceOfTheFileFailsTheFetchWithoutBlocking) {
  const TestFifo fifo(file);
  ASSERT_TRUE(fifo.Made());
  LogCapture log;
  std::optional<FetchStatus> fetched;
  EXPECT_TRUE(fifo.RunsWithoutBlocking([&] { fetched = FetchAndActivate(); }));
  EXPECT_EQ(fetched, FetchStatus::Failure);
  EXPECT_TRUE(log.Contains("is a FIFO, not a regular file")) << log.Text();
}

TEST_F(RemoteConfigTest, KeysListDefaultsAndRemoteValuesOnce) {
  WriteRemote(R"({"zeta": 1, "appopen_ad_first_stage": 4})");
  ASSERT_EQ(FetchAndActivate(), FetchStatus::Success);
  // appopen_ad_first_stage is both a default and a remote key but is listed once. The order is
  // alphabetical, not that of the file, where zeta comes first.
  EXPECT_EQ(config.Keys(), (std::vector<std::string>{"appopen_ad_first_stage",
                                                     "offline_reward_max_time", "zeta"}));
}

TEST_F(RemoteConfigTest, FetchedValuesWaitForActivate) {
  WriteRemote(R"({"appopen_ad_first_stage": 9})");
  config.SetDefaults({{"appopen_ad_first_stage", 3}}, {});
  config.Fetch({});
  queue.RunPending();
  // The fetch is complete and its queue drained, yet the default 3 still holds; 9 shows only after
  // Activate.
  EXPECT_EQ(config.GetInt("appopen_ad_first_stage"), 3);
  std::optional<bool> changed;
  config.Activate([&](bool value) { changed = value; });
  queue.RunPending();
  EXPECT_EQ(changed, true);
  EXPECT_EQ(config.GetInt("appopen_ad_first_stage"), 9);
}

TEST_F(RemoteConfigTest, CompletionsArriveOnlyThroughThePostFunction) {
  int calls = 0;
  config.CheckDependencies([&](DependencyStatus status) {
    EXPECT_EQ(status, DependencyStatus::Available);
    ++calls;
  });
  config.SetDefaults({}, [&] { ++calls; });
  config.Fetch([&](FetchStatus) { ++calls; });
  config.Activate([&](bool) { ++calls; });
  // Four calls, four completions: none may run inside its own call, and the second RunPending
  // shows that none runs twice.
  EXPECT_EQ(calls, 0);
  queue.RunPending();
  EXPECT_EQ(calls, 4);
  queue.RunPending();
  EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace services
