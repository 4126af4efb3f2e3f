/*
 * Stores typed values under string keys, saves them as JSON and loads them again, using a real
 * file in a temporary folder. Loading happens in the constructor, so each test prepares the file
 * first and then builds a Prefs on it. A file that cannot be used is renamed to a dated copy and
 * the object starts empty, which leaves the path free for the next Save. Setters change only
 * memory until Save is called.
 */
#include "engine/device/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/log_capture.h"
#include "engine/device/test_files.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using engine::testing::AsideCopies;
using engine::testing::FileNames;
using engine::testing::LogCapture;
using engine::testing::ReadText;
using engine::testing::TempFolder;
using engine::testing::TestFifo;
using engine::testing::WriteText;

class PrefsTest : public ::testing::Test {
 protected:
  // The log level is shared by the whole process. It is off here because many tests load bad files
  // on purpose, and TearDown puts it back to info for the tests that follow.
  void SetUp() override { SetLogLevel(spdlog::level::off); }
  void TearDown() override { SetLogLevel(spdlog::level::info); }

  std::filesystem::path File() const { return temp_.Path() / "prefs.json"; }

  TempFolder temp_;
};

TEST_F(PrefsTest, ValuesSurviveSaveAndReload) {
  {
    // The inner scope destroys this object before the file is opened again, so the values checked
    // below can only come from disk. 0.25 has an exact binary form and loses nothing as text.
    Prefs prefs(File());
    prefs.SetInt("save_max_toggle", 1);
    prefs.SetInt("negative", std::numeric_limits<int>::min());
    prefs.SetFloat("volume", 0.25f);
    prefs.SetString("LoginPlatform", "Guest");
    prefs.SetString("unicode", "고양이 \"quoted\"\n");
    prefs.SetString("save_stage_clear_time", "3/4/2026 10:00:00 AM");
    ASSERT_TRUE(prefs.Save());
  }
  Prefs reloaded(File());
  EXPECT_EQ(reloaded.GetInt("save_max_toggle"), 1);
  EXPECT_EQ(reloaded.GetInt("negative"), std::numeric_limits<int>::min());
  EXPECT_FLOAT_EQ(reloaded.GetFloat("volume"), 0.25f);
  EXPECT_EQ(reloaded.GetString("LoginPlatform"), "Guest");
  EXPECT_EQ(reloaded.GetString("unicode"), "고양이 \"quoted\"\n");
  EXPECT_EQ(reloaded.GetString("save_stage_clear_time"), "3/4/2026 10:00:00 AM");
}

TEST_F(PrefsTest, MissingOrMistypedKeysGiveTheDefault) {
  // One key for each JSON type. A getter gives its default when the stored type does not fit or
  // the number is out of range: 5000000000 is above the int limit of 2147483647.
  WriteText(File(), R"({"int": 5, "text": "5", "float": 1.5, "big": 5000000000,
                       "flag": true, "list": [1], "nothing": null})");
  Prefs prefs(File());
  EXPECT_EQ(prefs.GetInt("absent", 7), 7);
  EXPECT_EQ(prefs.GetInt("text", 7), 7);
  EXPECT_EQ(prefs.GetInt("float", 7), 7) << "a fraction is not silently truncated";
  EXPECT_EQ(prefs.GetInt("big", 7), 7) << "out of int range";
  EXPECT_EQ(prefs.GetInt("flag", 7), 7);
  EXPECT_EQ(prefs.GetString("int", "d"), "d");
  EXPECT_EQ(prefs.GetString("nothing", "d"), "d");
  EXPECT_FLOAT_EQ(prefs.GetFloat("int", 9.0f), 5.0f) << "whole numbers read as floats";
  EXPECT_FLOAT_EQ(prefs.GetFloat("text", 9.0f), 9.0f);
  EXPECT_TRUE(prefs.HasKey("list"));
}

TEST_F(PrefsTest, DeleteAndOverwriteChangeTheType) {
  Prefs prefs(File());
  prefs.SetInt("k", 3);
  // A key holds one value, so the string replaces the integer and GetInt then falls back to its
  // default.
  prefs.SetString("k", "three");
  EXPECT_EQ(prefs.GetInt("k", -1), -1);
  EXPECT_EQ(prefs.GetString("k"), "three");
  prefs.DeleteKey("k");
  prefs.DeleteKey("never-there");
  EXPECT_FALSE(prefs.HasKey("k"));
  ASSERT_TRUE(prefs.Save());
  // A new object reads the file, which shows that the deletion was saved and not only made in
  // memory.
  EXPECT_FALSE(Prefs(File()).HasKey("k"));
}

TEST_F(PrefsTest, MissingFileStartsEmptyAndWritesNothingUntilSaved) {
  Prefs prefs(File());
  EXPECT_FALSE(prefs.HasKey("anything"));
  EXPECT_TRUE(FileNames(temp_.Path()).empty());
}

TEST_F(PrefsTest, DamagedFilesAreMovedAsideNotOverwritten) {
  // A cut-off object, an array, a bare string, an empty file and an object with invalid UTF-8.
  // Valid JSON is not enough: the top level must be an object.
  const char* damaged[] = {"{\"save_max_toggle\": 1", "[1, 2, 3]", "\"text\"", "",
                           "{\"a\": \"\xff\xfe\"}"};
  for (const char* contents : damaged) {
    TempFolder folder;
    const auto file = folder.Path() / "prefs.json";
    WriteText(file, contents);
    Prefs prefs(file);
    EXPECT_FALSE(prefs.HasKey("save_max_toggle")) << contents;
    const auto aside = AsideCopies(folder.Path(), "prefs.json");
    // Stops the test if no copy exists, since aside[0] is read next.
    ASSERT_EQ(aside.size(), 1u) << contents;
    EXPECT_EQ(ReadText(aside[0]), contents);
    prefs.SetInt("fresh", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(ReadText(aside[0]), contents) << "kept after save";
  }
}

TEST_F(PrefsTest, EarlierDamagedCopiesAreKept) {
  WriteText(File(), "first {");
  { Prefs prefs(File()); }
  WriteText(File(), "second {");
  { Prefs prefs(File()); }
  // Both loads can fall within one second, when the later copy gets "-2" after the same time.
  // Sorting by name still puts the older copy first.
  const auto aside = AsideCopies(temp_.Path(), "prefs.json");
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_EQ(ReadText(aside[0]), "first {");
  EXPECT_EQ(ReadText(aside[1]), "second {");
}

TEST_F(PrefsTest, WhatCannotBeReadIsNamedAndSetAsideWithoutBlocking) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* said;
  };
  // Each entry places one kind of obstacle at the path and gives the words the log must use for
  // it. A link that points to itself is the shortest possible loop, and 2 << 20 makes a string of
  // 2 MiB.
  const Case cases[] = {
      {"folder", [](const auto& p) { std::filesystem::create_directory(p); }, "is a folder"},
      {"link loop", [](const auto& p) { std::filesystem::create_symlink(p, p); },
       "is a loop of symbolic links"},
      {"not JSON", [](const auto& p) { WriteText(p, "{\"a\": 1,"); }, "is not valid JSON"},
      {"array", [](const auto& p) { WriteText(p, "[1]"); }, "holds a JSON array"},
      // Parsed and freed without recursion, so depth cannot overflow the stack.
      {"deep",
       [](const auto& p) { WriteText(p, std::string(200000, '[') + std::string(200000, ']')); },
       "holds a JSON array"},
      {"too large",
       [](const auto& p) { WriteText(p, "{\"k\": \"" + std::string(2 << 20, 'x') + "\"}"); },
       "is larger than"},
  };
  // SetUp turned logging off, and this test needs the messages.
  SetLogLevel(spdlog::level::info);
  for (const Case& c : cases) {
    TempFolder folder;
    const auto file = folder.Path() / "prefs.json";
    c.make(file);
    // Must exist before the Prefs below, whose constructor does the loading and the logging.
    LogCapture log;
    Prefs prefs(file);
    EXPECT_TRUE(log.Contains("\"" + file.string() + "\" " + c.said)) << c.name;
    EXPECT_EQ(AsideCopies(folder.Path(), "prefs.json").size(), 1u) << c.name;
    // The obstacle was moved away, so saving works even where a folder or a link loop stood.
    prefs.SetInt("k", 1);
    EXPECT_TRUE(prefs.Save()) << c.name;
  }

  TempFolder folder;
  const TestFifo fifo(folder.Path() / "prefs.json");
  ASSERT_TRUE(fifo.Made());
  LogCapture log;
  // Constructing the object is the whole test, because that is where a blocking open would hang.
  EXPECT_TRUE(fifo.RunsWithoutBlocking([&] { Prefs prefs(fifo.Path()); }));
  EXPECT_TRUE(log.Contains("is a FIFO, not a regular file"));
  EXPECT_EQ(AsideCopies(folder.Path(), "prefs.json").size(), 1u);
}

TEST_F(PrefsTest, NumbersPastTheFloatRangeReadAsTheDefault) {
  // All three fit a double, but a float ends near 3.4028e38. Only "max" is inside that range;
  // "tiny" is a large negative number.
  WriteText(File(), R"({"huge": 1e308, "tiny": -1e300, "max": 3.4e38})");
  Prefs prefs(File());
  EXPECT_FLOAT_EQ(prefs.GetFloat("huge", 2.0f), 2.0f);
  EXPECT_FLOAT_EQ(prefs.GetFloat("tiny", 2.0f), 2.0f);
  EXPECT_FLOAT_EQ(prefs.GetFloat("max", 2.0f), 3.4e38f);
}

TEST_F(PrefsTest, BadValuesNeitherThrowNorSpoilTheFile) {
  Prefs prefs(File());
  prefs.SetInt("kept", 4);
  prefs.SetFloat("volume", 0.5f);
  // JSON has no NaN or infinity, so such a value is ignored: "volume" keeps 0.5 and "other" is not
  // created.
  prefs.SetFloat("volume", std::nanf(""));
  prefs.SetFloat("other", std::numeric_limits<float>::infinity());
  // These bytes are not valid UTF-8 and cannot be stored unchanged in JSON, so only the presence
  // of the key is checked after reloading.
  prefs.SetString("bad-utf8", "\xff\xfe");
  ASSERT_TRUE(prefs.Save());
  EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(prefs.HasKey("other"));

  Prefs reloaded(File());
  EXPECT_EQ(reloaded.GetInt("kept"), 4);
  EXPECT_TRUE(reloaded.HasKey("bad-utf8"));
  // No copy set aside means that the saved file loaded as valid JSON.
  EXPECT_TRUE(AsideCopies(temp_.Path(), "prefs.json").empty());
}

TEST_F(PrefsTest, SaveIntoMissingFolderFailsAsAValue) {
  // Building the object on a path whose folder is absent is allowed. Save does not create the
  // folder and reports the failure in its result.
  Prefs prefs(temp_.Path() / "absent" / "prefs.json");
  prefs.SetInt("k", 1);
  const auto result = prefs.Save();
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.error.empty());
}

}  // namespace
}  // namespace engine
