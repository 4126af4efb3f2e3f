#include "services/remote_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/test_support.h"

namespace services {
namespace {

using testing::TempFolder;
using testing::WriteText;

class RemoteConfigTest : public ::testing::Test {
 protected:
  void WriteRemote(const std::string& text) { WriteText(file, text); }

  // Runs defaults, fetch and activate as the game does, draining the queue after each step.
  std::optional<FetchStatus> FetchAndActivate() {
    config.SetDefaults({{"offline_reward_max_time", 7200}, {"appopen_ad_first_stage", 3}}, {});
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
  TaskQueue queue;
  FileRemoteConfig config{file, queue.Poster()};
};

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
  EXPECT_EQ(config.GetInt("offline_reward_max_time"), 7200);
}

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

TEST_F(RemoteConfigTest, KeysListDefaultsAndRemoteValuesOnce) {
  WriteRemote(R"({"zeta": 1, "appopen_ad_first_stage": 4})");
  ASSERT_EQ(FetchAndActivate(), FetchStatus::Success);
  EXPECT_EQ(config.Keys(), (std::vector<std::string>{"appopen_ad_first_stage",
                                                     "offline_reward_max_time", "zeta"}));
}

TEST_F(RemoteConfigTest, FetchedValuesWaitForActivate) {
  WriteRemote(R"({"appopen_ad_first_stage": 9})");
  config.SetDefaults({{"appopen_ad_first_stage", 3}}, {});
  config.Fetch({});
  queue.RunPending();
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
  EXPECT_EQ(calls, 0);
  queue.RunPending();
  EXPECT_EQ(calls, 4);
  queue.RunPending();
  EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace services
