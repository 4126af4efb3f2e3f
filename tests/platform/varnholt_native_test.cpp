/*
 * Checks how a language code and a country are drawn from the locale, how an override given in
 * code or through settings takes the place of either part, and that asking to exit only sets a
 * flag that is polled. The functions under test are static, so their state outlives a test and the
 * fixture resets it after each one. The tests pin the locale with LC_ALL inside a scoped
 * environment.
 */
#include "platform/varnholt_native.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/device/test_files.h"
#include "services/settings.h"

namespace {

// Leaves no override behind for the next test.
class VarnholtNativeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Two empty values drop both parts of the override, so the locale decides again.
    VarnholtNative::SetLocaleOverride(std::nullopt, std::nullopt);
    VarnholtNative::ClearExitRequest();
  }
};

struct LocaleCase {
  const char* locale;
  const char* code;
  const char* country;
};

TEST_F(VarnholtNativeTest, LanguageAndCountryComeFromTheLocale) {
  const LocaleCase cases[] = {
      {"ko_KR.UTF-8", "ko", "KR"},
      {"ja_JP.UTF-8", "ja", "JP"},
      {"es_ES.UTF-8", "es", "ES"},
      // Brazilian Portuguese is a language of its own in the game; other Portuguese is not.
      {"pt_BR.UTF-8", "pt-BR", "BR"},
      {"pt_PT.UTF-8", "pt", "PT"},
      {"en_US.UTF-8", "en", "US"},
      {"C", "en", ""},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.locale);
    // LC_ALL outranks LANG and the other locale variables, so the machine's own language cannot
    // change a row.
    engine::testing::ScopedEnv env;
    env.Set("LC_ALL", c.locale);
    EXPECT_EQ(VarnholtNative::getLocaleCode(), c.code);
    EXPECT_EQ(VarnholtNative::getLocaleCountry(), c.country);
  }
}

TEST_F(VarnholtNativeTest, OverrideReplacesEitherPartAlone) {
  engine::testing::ScopedEnv env;
  env.Set("LC_ALL", "de_DE.UTF-8");
  // A call sets both parts at once: the missing country falls back to DE here, and the next call
  // drops "ko" again.
  VarnholtNative::SetLocaleOverride(std::string("ko"), std::nullopt);
  EXPECT_EQ(VarnholtNative::getLocaleCode(), "ko");
  EXPECT_EQ(VarnholtNative::getLocaleCountry(), "DE");

  VarnholtNative::SetLocaleOverride(std::nullopt, std::string("us"));
  EXPECT_EQ(VarnholtNative::getLocaleCode(), "de");
  EXPECT_EQ(VarnholtNative::getLocaleCountry(), "us");
}

TEST_F(VarnholtNativeTest, SettingsWithoutTheOverrideKeysKeepTheLocale) {
  engine::testing::ScopedEnv env;
  env.Set("LC_ALL", "ja_JP.UTF-8");
  VarnholtNative::SetLocaleOverride(std::string("es"), std::string("ES"));
  // Applying settings without the keys also clears the es/ES override set just above.
  VarnholtNative::ApplySettings(services::Settings());
  EXPECT_EQ(VarnholtNative::getLocaleCode(), "ja");
  EXPECT_EQ(VarnholtNative::getLocaleCountry(), "JP");
}

TEST_F(VarnholtNativeTest, SettingsOverrideTheLocale) {
  engine::testing::ScopedEnv env;
  env.Set("LC_ALL", "ja_JP.UTF-8");
  services::Settings settings;
  ASSERT_TRUE(settings.Set(services::setting::kDeviceLanguage, "pt-BR"));
  ASSERT_TRUE(settings.Set(services::setting::kDeviceCountry, "BR"));
  VarnholtNative::ApplySettings(settings);
  EXPECT_EQ(VarnholtNative::getLocaleCode(), "pt-BR");
  EXPECT_EQ(VarnholtNative::getLocaleCountry(), "BR");
}

TEST_F(VarnholtNativeTest, ExitIsARequestTheLoopPolls) {
  EXPECT_FALSE(VarnholtNative::IsExitRequested());
  VarnholtNative::Vibrate();
  EXPECT_FALSE(VarnholtNative::IsExitRequested());
  VarnholtNative::Exit();
  EXPECT_TRUE(VarnholtNative::IsExitRequested());
}

}  // namespace
