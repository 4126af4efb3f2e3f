/*
 * Turns locale names, /proc/meminfo text and model names into device facts and checks the results.
 * Most cases feed literal text to the parsing functions, so they give the same answer on any
 * machine. The calls on Device read the environment or the running system, so apart from the
 * version and the locale they are held only to loose limits.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include "engine/device/test_files.h"

namespace engine {
namespace {

TEST(DeviceLocale, SplitsLanguageAndCountry) {
  struct Case {
    const char* name;
    LocaleParts expected;
  };
  // An unusable language gives "en" with no country, while an unusable country loses only itself:
  // "zh_Hant_TW" keeps "zh". Letter case is normalised, so "FR_fr" becomes "fr" and "FR".
  const Case cases[] = {
      {"pt_BR.UTF-8", {"pt", "BR"}},
      {"en_US", {"en", "US"}},
      {"ko_KR.utf8", {"ko", "KR"}},
      {"ja", {"ja", ""}},
      {"de_DE@euro", {"de", "DE"}},
      {"sr_RS.UTF-8@latin", {"sr", "RS"}},
      {"es_419.UTF-8", {"es", "419"}},
      {"fil_PH", {"fil", "PH"}},
      {"FR_fr", {"fr", "FR"}},
      {"zh_Hant_TW", {"zh", ""}},
      {"C", {"en", ""}},
      {"C.UTF-8", {"en", ""}},
      {"POSIX", {"en", ""}},
      {"", {"en", ""}},
      {"../../etc", {"en", ""}},
      {"e1_US", {"en", ""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseLocaleName(c.name), c.expected) << '"' << c.name << '"';
}

TEST(DeviceLocale, LcAllWinsOverLang) {
  // Each Set saves the value it replaces and the destructor undoes them newest first, so LC_ALL
  // ends as it was before the test.
  engine::testing::ScopedEnv env;
  env.Set("LC_ALL", "ko_KR.UTF-8");
  env.Set("LANG", "pt_BR.UTF-8");
  EXPECT_EQ(Device::Language(), "ko");
  EXPECT_EQ(Device::Country(), "KR");

  env.Set("LC_ALL", "");
  EXPECT_EQ(Device::Language(), "pt") << "an empty LC_ALL is unset";
  EXPECT_EQ(Device::Country(), "BR");

  env.Set("LC_ALL", nullptr);
  env.Set("LANG", nullptr);
  EXPECT_EQ(Device::Language(), "en");
  EXPECT_EQ(Device::Country(), "");
}

TEST(DeviceMemory, ReadsMemTotal) {
  struct Case {
    const char* meminfo;
    std::optional<int> mb;
  };
  // Kilobytes are divided by 1024 and rounded down: 2049023 / 1024 is just under 2001 and gives
  // 2000.
  const Case cases[] = {
      {"MemTotal:        8388608 kB\nMemFree:  100 kB\n", 8192},
      {"MemFree:  100 kB\nMemTotal: 2048000 kB\n", 2000},
      {"MemTotal: 2048000 kB", 2000},
      {"MemTotal: 2049023 kB\n", 2000},
      {"MemFree:  100 kB\n", std::nullopt},
      {"MemTotal: lots kB\n", std::nullopt},
      {"MemTotal: 2048000 MB\n", std::nullopt},
      {"MemTotal: 99999999999999999999999 kB\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseMemTotalMb(c.meminfo), c.mb) << c.meminfo;
  EXPECT_GT(Device::MemoryMb(), 0) << "this machine's /proc/meminfo";
}

TEST(DeviceModel, FallsBackFromProductToHostToDesktop) {
  EXPECT_EQ(ChooseDeviceModel("ThinkPad X1\n", "box"), "ThinkPad X1");
  EXPECT_EQ(ChooseDeviceModel("  \n", "box"), "box");
  EXPECT_EQ(ChooseDeviceModel("", "my\tbox "), "mybox") << "control characters are dropped";
  EXPECT_EQ(ChooseDeviceModel("", ""), "Desktop");
  EXPECT_FALSE(Device::Model().empty());
}

TEST(DeviceFacts, VersionAndSystem) {
  EXPECT_EQ(Device::AppVersion(), "1.0.0");
  const std::string os = Device::OperatingSystem();
  // "Linux " is six characters, so a longer string must name something after it.
  EXPECT_EQ(os.rfind("Linux ", 0), 0u) << os;
  EXPECT_GT(os.size(), 6u);
}

}  // namespace
}  // namespace engine
