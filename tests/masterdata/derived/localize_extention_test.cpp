/*
 * Checks how a text key and a language become the string shown, and how arguments are put into it.
 * GetString picks the language's text or gives a marker for an unknown key, GetFormat fills that
 * result, and FillPlaceholders does the filling on plain strings. The current language comes from
 * a callback shared by all callers, so the fixture clears it after each test. The tables are
 * loaded once for the suite and only read.
 */
#include "masterdata/derived/localize_extention.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "masterdata/tables.h"

namespace Varnholt {
namespace {

class TextLookup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    loaded_ = new TablesLoadResult(
        Tables::LoadFromFolder(std::filesystem::path(WHISKER_TEST_DATA_DIR) / "tables"));
  }
  static void TearDownTestSuite() {
    delete loaded_;
    loaded_ = nullptr;
  }
  // A failed load stops here, and gtest then skips the test body, which would read through the
  // tables pointer.
  void SetUp() override { ASSERT_TRUE(*loaded_); }
  // The source outlives a test unless it is cleared, and one of them captures a local variable by
  // reference.
  void TearDown() override { LocalizeExtention::SetLanguageSource(nullptr); }

  static const Localize& Texts() { return *loaded_->tables->GetTable<Localize>(); }

  static TablesLoadResult* loaded_;
};
TablesLoadResult* TextLookup::loaded_ = nullptr;

TEST_F(TextLookup, TextOfEachLanguageAndTheMissingMarker) {
  struct Case {
    const char* key;
    Config::Language language;
    const char* expected;
  };
  // Values outside the enum, 5 and -1, fall back to English. A row whose text is empty in the
  // asked language gives the empty string, not English and not the marker. Keys are case
  // sensitive, and the marker is "empty!!" followed by the key as asked for.
  const Case cases[] = {
      {"str_confirm", Config::Language::en, "OK"},
      {"str_confirm", Config::Language::ko, "확인"},
      {"str_confirm", Config::Language::ja, "確認"},
      {"str_confirm", Config::Language::es, "Aceptar"},
      {"str_confirm", Config::Language::ptbr, "Confirmar"},
      {"str_confirm", static_cast<Config::Language>(5), "OK"},
      {"str_confirm", static_cast<Config::Language>(-1), "OK"},
      {"str_missing_lang", Config::Language::ja, ""},
      {"abc", Config::Language::ja, "empty!!abc"},
      {"STR_CONFIRM", Config::Language::en, "empty!!STR_CONFIRM"},
      {"", Config::Language::en, "empty!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " in " << static_cast<int>(c.language));
    EXPECT_EQ(LocalizeExtention::GetString(Texts(), c.key, c.language), c.expected);
  }
}

TEST_F(TextLookup, CurrentLanguageComesFromTheSource) {
  // With no source set, the language is English.
  EXPECT_EQ(LocalizeExtention::GetString(Texts(), "str_confirm"), "OK");
  Config::Language language = Config::Language::ja;
  LocalizeExtention::SetLanguageSource([&language] { return language; });
  EXPECT_EQ(LocalizeExtention::GetString(Texts(), "str_confirm"), "確認");
  // The source is asked on each lookup, so changing the variable is enough and it need not be set
  // again.
  language = Config::Language::es;
  EXPECT_EQ(LocalizeExtention::GetString(Texts(), "str_confirm"), "Aceptar");
}

TEST_F(TextLookup, FormatFillsPlaceholdersOfTheLanguage) {
  LocalizeExtention::SetLanguageSource([] { return Config::Language::en; });
  // Arguments may be of mixed types: here a string and a BigInteger, below a string and an int.
  EXPECT_EQ(
      LocalizeExtention::GetFormat(Texts(), "str_offline_desc", "2h 5m", engine::BigInteger(1500)),
      "You earned 1500 in 2h 5m");
  LocalizeExtention::SetLanguageSource([] { return Config::Language::ko; });
  EXPECT_EQ(LocalizeExtention::GetFormat(Texts(), "str_offline_desc", "2h", 7),
            "2h 동안 7 벌었어요");
  // A missing key gives the marker; the arguments have nowhere to go.
  EXPECT_EQ(LocalizeExtention::GetFormat(Texts(), "abc", 1, 2), "empty!!abc");
  // Too few arguments leave the rest of the placeholders as written.
  EXPECT_EQ(LocalizeExtention::GetFormat(Texts(), "str_offline_desc", "2h"),
            "2h 동안 {1} 벌었어요");
}

// Texts come from data: whatever they hold, filling them never throws and never reads
// arguments that were not given.
TEST(TextPlaceholders, FillIsTolerant) {
  const std::vector<std::string> args = {"A", "B"};
  struct Case {
    const char* text;
    const char* expected;
  };
  // Doubled braces stand for one literal brace and are read from the left: in "{{{0}}}" the first
  // two give "{", then "{0}" gives A, then the last two give "}". An index past the arguments,
  // even one too big for 64 bits, leaves the placeholder as written, and so does anything but
  // plain digits between the braces.
  const Case cases[] = {
      {"{0} and {1}", "A and B"},
      {"{1}{0}{1}", "BAB"},
      {"{2} stays", "{2} stays"},
      {"{99999999999999999999}", "{99999999999999999999}"},
      {"{-1} {x} { 0} {}", "{-1} {x} { 0} {}"},
      {"unclosed {0", "unclosed {0"},
      {"stray } and {", "stray } and {"},
      {"{{0}} is literal", "{0} is literal"},
      {"{{{0}}}", "{A}"},
      {"%s %n %d {0}", "%s %n %d A"},
      {"{0:N0}", "{0:N0}"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LocalizeExtention::FillPlaceholders(c.text, args), c.expected);
  }
  // With no arguments even index 0 is out of range.
  EXPECT_EQ(LocalizeExtention::FillPlaceholders("{0}", {}), "{0}");
}

}  // namespace
}  // namespace Varnholt
