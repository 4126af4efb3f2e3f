/*
 * Checks how the data folder's path is chosen from an override and two environment variables, and
 * that creating the folder reports failure through its result. The path table sets the environment
 * row by row, while the creation tests work inside a temporary folder.
 */
#include "engine/device/data_folder.h"

#include <gtest/gtest.h>

#include "engine/device/test_files.h"

namespace engine {
namespace {

using engine::testing::ScopedEnv;
using engine::testing::TempFolder;

TEST(DataFolderResolve, OverrideThenXdgThenHome) {
  struct Case {
    const char* overridePath;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An empty or relative XDG value is passed over for HOME, and with neither variable set the path
  // stays empty.
  const Case cases[] = {
      {"/srv/bistro", "/xdg", "/home/cat", "/srv/bistro"},
      {"", "/xdg", "/home/cat", "/xdg/whisker-bistro"},
      {"", nullptr, "/home/cat", "/home/cat/.local/share/whisker-bistro"},
      {"", "", "/home/cat", "/home/cat/.local/share/whisker-bistro"},
      {"", "relative/xdg", "/home/cat", "/home/cat/.local/share/whisker-bistro"},
      {"", nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(DataFolder::Resolve(c.overridePath).Path(), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "(no xdg)") << " " << (c.home ? c.home : "(no home)");
  }
}

TEST(DataFolderEnsure, CreatesNestedFoldersOnce) {
  TempFolder temp;
  const DataFolder folder(temp.Path() / "a" / "b" / "whisker-bistro");
  ASSERT_TRUE(folder.Ensure());
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path()));
  EXPECT_TRUE(folder.Ensure()) << "an existing folder is fine";
  EXPECT_EQ(folder.File("Master.dat"), folder.Path() / "Master.dat");
}

TEST(DataFolderEnsure, ReportsFailureAsAValue) {
  TempFolder temp;
  engine::testing::WriteText(temp.Path() / "taken", "a file");
  // A regular file already has this path, so the folder can't be made; the error has to name it.
  const auto onFile = DataFolder(temp.Path() / "taken").Ensure();
  EXPECT_FALSE(onFile);
  EXPECT_NE(onFile.error.find("taken"), std::string::npos) << onFile.error;

  const auto below = DataFolder(temp.Path() / "taken" / "sub").Ensure();
  EXPECT_FALSE(below);

  // An empty path, which is what Resolve gives when nothing is set, fails with an error text.
  const auto unresolved = DataFolder(std::filesystem::path()).Ensure();
  EXPECT_FALSE(unresolved);
  EXPECT_FALSE(unresolved.error.empty());
}

}  // namespace
}  // namespace engine
