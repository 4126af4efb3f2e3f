/*
 * Checks that parsing a command line yields either a filled AppOptions or an exit code, the two
 * alternatives of ParseResult. The arguments go through one helper that puts the program name in
 * front, and std::get_if then tells which alternative came back before a value is read. Parsed
 * options are also paired with the presence of a display to settle whether the scripted player
 * runs.
 */
#include "app/app_options.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace app {
namespace {

ParseResult Parse(std::vector<const char*> args) {
  // Stands where argv[0] does in a real run; the list is a copy, so a caller's own arguments stay
  // as they were.
  args.insert(args.begin(), "whisker-bistro");
  return ParseAppOptions(static_cast<int>(args.size()), args.data());
}

TEST(AppOptions, ReadsEveryFlag) {
  const ParseResult result = Parse(
      {"--headless", "--minutes", "3", "--speed", "20", "--seed", "77", "--data-dir", "/tmp/wb"});
  const auto* options = std::get_if<AppOptions>(&result);
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->headless);
  EXPECT_DOUBLE_EQ(options->minutes, 3.0);
  EXPECT_DOUBLE_EQ(options->speed, 20.0);
  EXPECT_EQ(options->seed, 77u);
  EXPECT_EQ(options->dataDir, "/tmp/wb");
}

TEST(AppOptions, BadInputExitsWithCodeTwo) {
  // An unknown flag, two values out of range, two that are not numbers and a flag with its value
  // left out.
  const std::vector<std::vector<const char*>> cases = {
      {"--no-such-flag"},  {"--minutes", "-1"}, {"--speed", "0"},
      {"--speed", "fast"}, {"--seed", "x"},     {"--minutes"},
  };
  for (const auto& args : cases) {
    const ParseResult result = Parse(args);
    const int* code = std::get_if<int>(&result);
    ASSERT_NE(code, nullptr) << args.front();
    EXPECT_EQ(*code, 2) << args.front();
  }
}

TEST(AppOptions, ASpeedOfZeroNamesItsBoundInPlainFigures) {
  ::testing::internal::CaptureStderr();
  const ParseResult result = Parse({"--speed", "0"});
  const std::string message = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(std::get_if<int>(&result), nullptr);
  EXPECT_NE(message.find("above 0"), std::string::npos) << message;
  // Twelve digits in a row would mean the bound was printed as a long raw number instead of a
  // plain 0.
  EXPECT_FALSE(std::regex_search(message, std::regex("[0-9]{12}"))) << message;
}

TEST(AppOptions, TheScriptedPlayerPlaysOnlyWhereItIsAskedFor) {
  struct Case {
    const char* name;
    std::vector<const char*> args;
    bool display;
    bool plays;
  };
  // Without a display the player runs by default, but asking for a screenshot turns that off; an
  // explicit --headless or --autoplay turns it on again even with a screenshot.
  const Case cases[] = {
      {"asked headless", {"--headless"}, true, true},
      {"headless for want of a display", {}, false, true},
      {"a window", {}, true, false},
      {"a screenshot without a display", {"--screenshot", "a.png"}, false, false},
      {"a screenshot of a headless session", {"--headless", "--screenshot", "a.png"}, false, true},
      {"a screenshot asked to play", {"--autoplay", "--screenshot", "a.png"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParseResult result = Parse(c.args);
    const auto* options = std::get_if<AppOptions>(&result);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(ScriptedPlayerPlays(*options, c.display), c.plays);
  }
}

TEST(AppOptions, HelpExitsWithCodeZero) {
  const ParseResult result = Parse({"--help"});
  const int* code = std::get_if<int>(&result);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace app
