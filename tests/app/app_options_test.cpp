#include "app/app_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

ParseResult Parse(std::vector<const char*> args) {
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

TEST(AppOptions, HelpExitsWithCodeZero) {
  const ParseResult result = Parse({"--help"});
  const int* code = std::get_if<int>(&result);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace app
