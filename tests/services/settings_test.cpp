/*
 * Checks how settings are put together from built-in defaults, settings.json and WHISKER_
 * environment variables, and how bad input is treated. Most tests write a file into a temporary
 * folder, load it with a fake environment, then read values back through the typed getters. Where
 * a warning matters, a LogCapture is set up before the load, because that is when problems with
 * the file are reported. The shared rule is that a bad file or value costs only itself: the rest
 * still loads, and the default fills the gap.
 */
#include "services/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "services/test_support.h"

namespace services {
namespace {

using testing::AsideCopies;
using testing::LogCapture;
using testing::ReadText;
using testing::TempFolder;
using testing::TestFifo;
using testing::WriteText;

// The returned lookup owns the map, so it stays valid after the caller's map is gone. A name that
// is absent gives nullopt while an empty value gives an empty string, and Settings treats the two
// differently.
Settings::EnvLookup FakeEnv(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end())
      return std::nullopt;
    return it->second;
  };
}

struct PrecedenceCase {
  const char* name;
  // nullopt means that no settings.json is written at all.
  std::optional<std::string> fileValue;
  // nullopt leaves the variable unset, which is not the same as setting it to an empty text.
  std::optional<std::string> envValue;
  std::string expected;
  // Needed beside the value: DefaultOnly and EmptyEnvOverFile both read as an empty text, and only
  // the source tells them apart.
  Settings::Source source;
};

class SettingsPrecedence : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(SettingsPrecedence, EnvironmentWinsOverFileWhichWinsOverDefault) {
  const auto& c = GetParam();
  TempFolder folder;
  // The value is pasted into the JSON unescaped, so a case must not use quotes or backslashes.
  if (c.fileValue)
    WriteText(folder.Path() / "settings.json", "{\"store_page_url\": \"" + *c.fileValue + "\"}");
  std::map<std::string, std::string> env;
  if (c.envValue)
    env["WHISKER_STORE_PAGE_URL"] = *c.envValue;

  const Settings settings = Settings::Load(folder.Path(), FakeEnv(env));

  EXPECT_EQ(settings.Get(setting::kStorePageUrl), c.expected);
  EXPECT_EQ(settings.SourceOf(setting::kStorePageUrl), c.source);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPrecedence,
    ::testing::Values(
        PrecedenceCase{"DefaultOnly", std::nullopt, std::nullopt, "", Settings::Source::Default},
        PrecedenceCase{"FileOnly", "https://file.example/page", std::nullopt,
                       "https://file.example/page", Settings::Source::File},
        PrecedenceCase{"EnvOnly", std::nullopt, "https://env.example/page",
                       "https://env.example/page", Settings::Source::Environment},
        PrecedenceCase{"EnvOverFile", "https://file.example/page", "https://env.example/page",
                       "https://env.example/page", Settings::Source::Environment},
        // An empty variable still counts as set: it switches a file value off.
        PrecedenceCase{"EmptyEnvOverFile", "https://file.example/page", "", "",
                       Settings::Source::Environment}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Settings, ReadsTheRealEnvironmentByDefault) {
  TempFolder folder;
  testing::ScopedEnv env;
  // Has to be set before Load, which is called without a lookup here. The value 12 differs from
  // the default of 5, so a match proves the variable was read.
  env.Set("WHISKER_AD_PLAY_SECONDS", "12");
  EXPECT_EQ(Settings::Load(folder.Path()).GetInt(setting::kAdPlaySeconds), 12);
}

TEST(Settings, FileNumbersAndSwitchesReadAsTheirTypes) {
  TempFolder folder;
  // Written as a JSON number and a JSON boolean rather than as texts. 30 and false also differ
  // from the defaults, 5 and true, so a file that was skipped would show.
  WriteText(folder.Path() / "settings.json",
            R"({"ad_play_seconds": 30, "ad_revenue_usd": 0.25, "open_urls": false})");
  const Settings settings = Settings::Load(folder.Path(), FakeEnv({}));
  EXPECT_EQ(settings.GetInt(setting::kAdPlaySeconds), 30);
  EXPECT_DOUBLE_EQ(settings.GetDouble(setting::kAdRevenueUsd), 0.25);
  EXPECT_FALSE(settings.GetBool(setting::kOpenUrls));
}

TEST(Settings, DamagedFileFallsBackToDefaultsAndEnvironment) {
  // The first does not parse. The other two are valid JSON but not an object, so a check for parse
  // errors alone would let them through.
  const char* files[] = {"{not json", "[1, 2]", "\"text\""};
  for (const char* content : files) {
    SCOPED_TRACE(content);
    TempFolder folder;
    WriteText(folder.Path() / "settings.json", content);
    LogCapture log;
    // The environment still counts when the file is rejected: the outcome comes from the variable,
    // while the play time, which has none, falls to its default.
    const Settings settings =
        Settings::Load(folder.Path(), FakeEnv({{"WHISKER_AD_OUTCOME", "load_fail"}}));
    EXPECT_EQ(settings.Get(setting::kAdOutcome), "load_fail");
    EXPECT_EQ(settings.GetInt(setting::kAdPlaySeconds), 5);
    EXPECT_TRUE(log.Contains("settings.json"));
    const auto aside = AsideCopies(folder.Path(), "settings.json");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), content);
  }
}

TEST(Settings, FileThatCannotBeReadIsNamedWithWhatIsWrong) {
  struct Case {
    const char* name;
    // Puts the obstacle at the path where settings.json is looked for.
    std::function<void(const std::filesystem::path&)> make;
    // The words that must follow the quoted path in the log, so that each kind of trouble is told
    // apart.
    const char* said;
  };
  // The loop is a link that points to itself. The large file is 300 x 1024 spaces between two
  // braces, 307,202 bytes of valid JSON, so its size is the only reason to reject it.
  const Case cases[] = {
      // A loop was once taken for a missing file and passed over in silence.
      {"link loop", [](const auto& p) { std::filesystem::create_symlink(p, p); },
       "is a loop of symbolic links"},
      {"folder", [](const auto& p) { std::filesystem::create_directory(p); },
       "is a folder, not a regular file"},
      {"too large", [](const auto& p) { WriteText(p, "{" + std::string(300 * 1024, ' ') + "}"); },
       "is larger than"},
      {"not JSON", [](const auto& p) { WriteText(p, "{\"ad_outcome\": "); }, "is not valid JSON"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const auto file = folder.Path() / "settings.json";
    c.make(file);
    LogCapture log;
    const Settings settings = Settings::Load(folder.Path(), FakeEnv({}));
    EXPECT_EQ(settings.Get(setting::kAdOutcome), "reward") << c.name;
    EXPECT_TRUE(log.Contains("\"" + file.string() + "\" " + c.said))
        << c.name << ": " << log.Text();
  }

  TempFolder folder;
  // Kept out of the table because a plain open of a FIFO can wait forever, so the load has to run
  // under a guard against blocking.
  const TestFifo fifo(folder.Path() / "settings.json");
  ASSERT_TRUE(fifo.Made());
  LogCapture log;
  EXPECT_TRUE(fifo.RunsWithoutBlocking([&] { Settings::Load(folder.Path(), FakeEnv({})); }));
  EXPECT_TRUE(log.Contains("is a FIFO, not a regular file")) << log.Text();
}

TEST(Settings, UnknownKeysAndOddValuesAreIgnoredOneByOne) {
  TempFolder folder;
  // One misspelt key, one known key with an array for a value and one good entry. The first two
  // are dropped on their own and the 50 must still arrive.
  WriteText(folder.Path() / "settings.json",
            R"({"ad_outcom": "no_answer", "ad_outcome": ["x"], "ad_load_ms": 50})");
  LogCapture log;
  const Settings settings = Settings::Load(folder.Path(), FakeEnv({}));
  EXPECT_EQ(settings.Get(setting::kAdOutcome), "reward");
  EXPECT_EQ(settings.GetInt(setting::kAdLoadMs), 50);
  EXPECT_TRUE(log.Contains("ad_outcom"));
}

TEST(Settings, ValueThatDoesNotReadGivesTheDefault) {
  Settings settings;
  // The text is judged when it is read as a number, so GetInt is where the default of 5 takes
  // over.
  settings.Set(setting::kAdPlaySeconds, "five");
  settings.Set(setting::kOpenUrls, "maybe");
  EXPECT_EQ(settings.GetInt(setting::kAdPlaySeconds), 5);
  EXPECT_TRUE(settings.GetBool(setting::kOpenUrls));
  // A key that is not known is refused, and the return value says so.
  EXPECT_FALSE(settings.Set("no_such_key", "1"));
}

TEST(Settings, EveryKeyHasAnEnvironmentName) {
  for (const auto& info : Settings::Known()) {
    const std::string name = Settings::EnvironmentName(info.key);
    // With a start position of 0, rfind matches only at the very beginning, so this is a test for
    // the prefix. The key store_page_url, for example, becomes WHISKER_STORE_PAGE_URL.
    EXPECT_EQ(name.rfind("WHISKER_", 0), 0u) << name;
    EXPECT_EQ(name.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << name;
  }
}

TEST(Settings, SecretValuesNeverReachTheLog) {
  const std::string secret = "sk-live-7c1d0e9f-secret";
  TempFolder folder;
  // The secret comes in by the file under one key and by the environment under another, so both
  // ways in are covered.
  WriteText(folder.Path() / "settings.json", "{\"analytics_key\": \"" + secret + "\"}");
  LogCapture log;
  Settings settings = Settings::Load(
      folder.Path(), FakeEnv({{"WHISKER_AD_SDK_KEY", secret}, {"WHISKER_ATTRIBUTION_KEY", ""}}));
  settings.LogSummary();
  // Reading a secret as a number must not print it in the warning either.
  (void)settings.GetInt(setting::kAdSdkKey);
  (void)settings.GetBool(setting::kAnalyticsKey);

  const std::string text = log.Text();
  EXPECT_EQ(text.find(secret), std::string::npos) << text;
  // The summary may say whether a secret is there, but not what it is. A variable set to nothing
  // is reported as empty.
  EXPECT_NE(text.find("ad_sdk_key is set"), std::string::npos) << text;
  EXPECT_NE(text.find("attribution_key is empty"), std::string::npos) << text;
  // Hiding applies to the log only; the code that needs the key still gets it whole.
  EXPECT_EQ(settings.Get(setting::kAdSdkKey), secret);
}

}  // namespace
}  // namespace services
