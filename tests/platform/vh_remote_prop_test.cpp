/*
 * Runs the step that lays remote values over the shipped define table and checks what the table
 * holds afterwards. The fixture loads the table, a test writes the remote file into a scratch
 * folder, and the routine is then stepped frame by frame, because the file-backed service answers
 * through the runtime's post. Results are compared as whole tables, so a change to the wrong row
 * fails just as a missing one does. One test swaps in a service that answers at once, and the last
 * calls the static lookups with no service at all.
 */
#include "platform/vh_remote_prop.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/device/test_files.h"
#include "masterdata/define.h"
#include "services/remote_config.h"

namespace {

// Routines are started on a component, and this one adds nothing of its own.
class Host : public engine::Component {};

using Values = std::map<std::string, int>;

// The shipped tuning rows the cases start from.
const Values kShipped = {
    {"offline_reward_max_time", 7200},
    {"appopen_ad_first_stage", 3},
    {"customer_type_count", 6},
    {"car_type_count", 4},
    {"piggybank_full_count", 300},
    {"piggybank_purchase_min_count", 100},
    {"helped_min_count", 4},
    {"helped_max_count", 6},
    {"tier1_min_count", 2},
    {"tier1_max_count", 2},
};

class VhRemotePropTest : public ::testing::Test {
 protected:
  VhRemotePropTest()
      : host(runtime.CreateObject("root").AddComponent<Host>()),
        remote(folder.Path() / "remote_config.json",
               [this](services::Task task) { runtime.Post(std::move(task)); }) {
    std::vector<Varnholt::DefineData> rows;
    std::vector<std::string> keys;
    // Rows and keys are filled in the same loop because the table takes them as two lists, where
    // key i names row i.
    for (const auto& [key, value] : kShipped) {
      Varnholt::DefineData row;
      row.idx(key);
      row.value(value);
      rows.push_back(row);
      keys.push_back(key);
    }
    define.DataList(std::move(rows));
    define.FirstKey(std::move(keys));
    EXPECT_TRUE(define.Load().empty());
  }

  // Steps the data load's routine to its end; it must end on every path.
  void RunFetch() {
    // The cap of 20 frames turns a routine that never ends into a failure instead of a hang. The
    // ASSERT leaves this helper but not the test that called it, so the checks after a failed
    // fetch still run.
    engine::RoutineHandle handle = host.StartRoutine(VhRemoteProp::FetchRemote(remote, define));
    for (int frame = 0; frame < 20 && handle.IsRunning(); ++frame)
      runtime.Tick(1.0f / 60.0f);
    ASSERT_FALSE(handle.IsRunning()) << "the fetch routine never ended";
  }

  void WriteRemote(const std::string& json) {
    // The path that `remote` was built with; a test has to write before RunFetch for the values to
    // count.
    engine::testing::WriteText(folder.Path() / "remote_config.json", json);
  }

  // Copies the rows into a map, so the comparison with kShipped does not depend on row order.
  Values Current() const {
    Values values;
    for (const Varnholt::DefineData& row : define.DataList())
      values[row.idx()] = row.value();
    return values;
  }

  // The order matters: host is created from runtime, and remote takes its path from folder and
  // posts to runtime, so those two must be built first and destroyed last.
  engine::testing::TempFolder folder;
  engine::Runtime runtime;
  Host& host;
  services::FileRemoteConfig remote;
  Varnholt::Define define;
};

// An empty `changed` means the whole table must stay as shipped.
struct OverrideCase {
  const char* label;
  const char* remoteJson;
  // Rows that end different from the shipped ones.
  Values changed;
};

// Bounds are judged on the pair that would result, not one by one. Shipped helped counts are 4 to
// 6: a minimum of 7 alone would exceed 6 and is dropped, while 8 and 10 together pass although 8
// is above the shipped maximum. With 9 and 5 neither is taken, and 4 and 6 stay. A minimum of 6
// equals the maximum and is allowed.
TEST_F(VhRemotePropTest, RemoteValuesOverrideTheShippedOnesUnlessUnsafe) {
  // 4294974496 is 2^32 + 7200 and -4294967297 is -2^32 - 1. Cut to 32 bits they would read as 7200
  // and -1, which look like ordinary values, so the range has to be checked on the 64-bit number.
  // The unknown key sorts before the real one, so a copy in key order that stopped there would
  // miss the offline maximum.
  const OverrideCase cases[] = {
      {"a known key is overwritten",
       R"({"appopen_ad_first_stage": 5})",
       {{"appopen_ad_first_stage", 5}}},
      {"an unknown key is skipped and the copy goes on",
       R"({"aaa_not_a_define_key": 1, "offline_reward_max_time": 3600})",
       {{"offline_reward_max_time", 3600}}},
      {"a value past 32 bits keeps the shipped one",
       R"({"offline_reward_max_time": 4294974496, "appopen_ad_first_stage": 2})",
       {{"appopen_ad_first_stage", 2}}},
      {"a negative value past 32 bits too", R"({"offline_reward_max_time": -4294967297})", {}},
      {"the extremes of 32 bits fit",
       R"({"offline_reward_max_time": 2147483647, "appopen_ad_first_stage": -2147483648})",
       {{"offline_reward_max_time", 2147483647}, {"appopen_ad_first_stage", -2147483648}}},
      {"a zero look count is ignored",
       R"({"customer_type_count": 0, "car_type_count": 2})",
       {{"car_type_count", 2}}},
      {"a zero piggy-bank capacity is ignored", R"({"piggybank_full_count": 0})", {}},
      {"a zero or negative offline maximum is ignored",
       R"({"offline_reward_max_time": 0, "appopen_ad_first_stage": 4})",
       {{"appopen_ad_first_stage", 4}}},
      {"a negative offline maximum too", R"({"offline_reward_max_time": -60})", {}},
      {"a min above the shipped max is ignored", R"({"helped_min_count": 7})", {}},
      {"a max below the shipped min is ignored", R"({"tier1_max_count": 1})", {}},
      {"both bounds moved together are applied",
       R"({"helped_min_count": 8, "helped_max_count": 10})",
       {{"helped_min_count", 8}, {"helped_max_count", 10}}},
      {"both bounds crossed keep both shipped",
       R"({"helped_min_count": 9, "helped_max_count": 5})",
       {}},
      {"a purchase minimum above the capacity is ignored",
       R"({"piggybank_purchase_min_count": 301})",
       {}},
      {"an equal min and max is a valid range",
       R"({"helped_min_count": 6})",
       {{"helped_min_count", 6}}},
  };
  for (const OverrideCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Every start begins from the shipped values.
    for (const auto& [key, value] : kShipped)
      ASSERT_TRUE(define.Overwrite(key, value));
    WriteRemote(c.remoteJson);
    RunFetch();
    // Starts from all shipped rows, so rows a case does not mention are checked for staying put.
    Values expected = kShipped;
    for (const auto& [key, value] : c.changed)
      expected[key] = value;
    EXPECT_EQ(Current(), expected);
  }
}

TEST_F(VhRemotePropTest, MissingFileKeepsTheShippedValues) {
  RunFetch();
  EXPECT_EQ(Current(), kShipped);
  // A missing file is not a missing service: the check still answers Available, and there is just
  // nothing to copy.
  EXPECT_EQ(VhRemoteProp::dependencyStatus, services::DependencyStatus::Available);
}

TEST_F(VhRemotePropTest, MalformedFileKeepsTheShippedValues) {
  // In order: a missing closing brace, an array where an object belongs, text where a number
  // belongs, and a fraction. The third has a good key beside the bad one, and that must not be
  // applied either. The table is not reset between files, since each has to leave it untouched.
  const char* files[] = {
      R"({"appopen_ad_first_stage": 5)",
      R"([1, 2, 3])",
      R"({"appopen_ad_first_stage": 5, "offline_reward_max_time": "soon"})",
      R"({"appopen_ad_first_stage": 5.5})",
  };
  for (const char* file : files) {
    SCOPED_TRACE(file);
    WriteRemote(file);
    RunFetch();
    EXPECT_EQ(Current(), kShipped);
  }
}

// A service that is not available ends the step at once, before any fetch.
class UnavailableRemote final : public services::RemoteConfig {
 public:
  // Answers before returning, so the routine never has to wait for a frame.
  void CheckDependencies(std::function<void(services::DependencyStatus)> done) override {
    done(services::DependencyStatus::UnavailableOther);
  }
  void SetDefaults(std::map<std::string, std::int64_t>, std::function<void()> done) override {
    // Every step after the check counts itself, so the test can tell that none was reached.
    ++calls;
    done();
  }
  void Fetch(std::function<void(services::FetchStatus)> done) override {
    ++calls;
    done(services::FetchStatus::Success);
  }
  void Activate(std::function<void(bool)> done) override {
    ++calls;
    done(true);
  }
  // A real define key with the value 9, where 3 is shipped: a copy made in spite of the failed
  // check would show in the table.
  std::vector<std::string> Keys() const override { return {"appopen_ad_first_stage"}; }
  std::optional<std::int64_t> GetInt(const std::string&) const override { return 9; }

  int calls = 0;
};

TEST_F(VhRemotePropTest, UnavailableServiceEndsOnTheShippedValues) {
  UnavailableRemote unavailable;
  // No Tick follows. The routine runs inside StartRoutine up to its first wait, and with the check
  // already answered it reaches its end there.
  engine::RoutineHandle handle = host.StartRoutine(VhRemoteProp::FetchRemote(unavailable, define));
  EXPECT_FALSE(handle.IsRunning()) << "an answered check lets the load go on at once";
  EXPECT_EQ(unavailable.calls, 0);
  EXPECT_EQ(Current(), kShipped);
  // The status is static and outlives a test, so read it after a fetch of the same test, as here.
  EXPECT_EQ(VhRemoteProp::dependencyStatus, services::DependencyStatus::UnavailableOther);
}

// These lookups answer empty, false or zero even for a key the define table has, so remote values
// have to be read from that table after the fetch.
TEST(VhRemotePropLookupsTest, AnswerNothing) {
  EXPECT_TRUE(VhRemoteProp::getRemoteKeys().empty());
  EXPECT_FALSE(VhRemoteProp::isRemoteConfig("appopen_ad_first_stage"));
  EXPECT_EQ(VhRemoteProp::getRemoteValueInt("appopen_ad_first_stage"), 0);
  EXPECT_EQ(VhRemoteProp::getRemoteValueFloat("appopen_ad_first_stage"), 0.0f);
  EXPECT_EQ(VhRemoteProp::getRemoteValueStr("appopen_ad_first_stage"), "");
}

}  // namespace
