/*
 * Scans the C++ sources under a folder line by line and reports each include whose path starts
 * with a forbidden prefix. One test runs the scan over the real floor sources and turns every
 * finding into its own failure, so a single run lists them all. The other runs it over a small
 * made-up tree to prove that it both catches and passes the right lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The floor's model knows no picture and no play flow: nothing under floor/ may include the
// view, the flow or the screens.
constexpr const char* kForbidden[] = {"restaurant/view/", "restaurant/flow/", "ui/"};

// Every forbidden include below the folder, as "file:line includes header".
std::vector<std::string> ForbiddenIncludes(const fs::path& folder) {
  // Anchored at the line start with blanks allowed around the #, so "  #  include" counts but an
  // include behind // does not; group 1 is the bare path.
  static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::path& file = entry.path();
    if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) {
      continue;
    }
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) {
        continue;
      }
      const std::string header = match[1].str();
      for (const char* prefix : kForbidden) {
        // Searching back from position 0 can match only at the start: "ui/hud/x.h" is caught,
        // "restaurant/floor/ui/x.h" is not.
        if (header.rfind(prefix, 0) == 0) {
          found.push_back(fs::relative(file, folder).string() + ":" + std::to_string(number) +
                          " includes " + header);
        }
      }
    }
  }
  return found;
}

TEST(FloorIncludes, TheModelIncludesNoViewFlowOrScreen) {
  const fs::path floor = fs::path(WHISKER_SOURCE_DIR) / "src" / "restaurant" / "floor";
  // Stops here if the folder is missing, since the directory iterator would throw.
  ASSERT_TRUE(fs::is_directory(floor));
  for (const std::string& problem : ForbiddenIncludes(floor)) {
    ADD_FAILURE() << problem;
  }
}

// The check itself names what it finds, and lets the model's own includes through.
TEST(FloorIncludes, TheCheckNamesTheFileLineAndInclude) {
  const fs::path folder = fs::path(::testing::TempDir()) / "floor_includes_check";
  fs::remove_all(folder);
  fs::create_directories(folder / "staff");
  // Each temporary stream closes at its semicolon, so the text is on disk before the scan.
  std::ofstream(folder / "desk.h") << "#pragma once\n#include \"restaurant/floor/tip.h\"\n"
                                      "#include <vector>\n";
  std::ofstream(folder / "staff" / "cat.cpp") << "#include \"core/config.h\"\n"
                                                 "  #  include \"restaurant/view/floor_view.h\"\n";
  std::ofstream(folder / "tip.cpp") << "#include \"ui/hud/hud_total.h\"\n"
                                       "#include \"restaurant/flow/in_game_system.h\"\n";
  std::ofstream(folder / "notes.txt") << "#include \"ui/hud/hud_total.h\"\n";
  std::vector<std::string> found = ForbiddenIncludes(folder);
  // Directory iteration has no fixed order, so sort before comparing.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       (fs::path("staff") / "cat.cpp").string() +
                           ":2 includes restaurant/view/floor_view.h",
                       "tip.cpp:1 includes ui/hud/hud_total.h",
                       "tip.cpp:2 includes restaurant/flow/in_game_system.h",
                   }));
  fs::remove_all(folder);
}

}  // namespace
