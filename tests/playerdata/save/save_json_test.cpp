// save-dump's printing: whatever numbers and texts a save holds, the output is JSON.

#include "playerdata/save/save_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "playerdata/save/save_codec.h"
#include "playerdata/save/save_state.h"

namespace {

// JSON has no token for NaN or infinity and bars raw bytes below 0x20 inside strings, so a writer
// that copied the values straight out would make parse() throw.
TEST(SaveJsonTest, NonFiniteFloatsAndControlCharactersStillGiveJson) {
  SaveState state;
  state.optiondata.language = "en";
  state.main.slotdatas = {{1, 1, 1, std::numeric_limits<float>::quiet_NaN(), 1},
                          {2, 1, 1, std::numeric_limits<float>::infinity(), 1}};
  state.main.staffdatas = {{1, 1, -std::numeric_limits<float>::infinity()}};
  // \x01 and \x1f need escaping, \x7f is legal as it is, and the last text is one Hangul letter in
  // three UTF-8 bytes.
  state.tutorial = {"a\x01\x1f\x7f", "quote\"back\\slash", "\xed\x95\x9c"};
  const auto bytes = save_codec::Encode(state);
  const save_codec::JsonResult result = save_codec::SaveToJson(bytes, false);
  // Empty json signals failure, with the reason in error.
  ASSERT_FALSE(result.json.empty()) << result.error;
  const nlohmann::json json = nlohmann::json::parse(result.json);
  EXPECT_EQ(json["slotdatas"][0]["cooltime"], "nan");
  EXPECT_EQ(json["slotdatas"][1]["cooltime"], "inf");
  EXPECT_EQ(json["staffdatas"][0]["speed"], "-inf");
  EXPECT_EQ(json["tutorial"], "a\x01\x1f\x7f;quote\"back\\slash;\xed\x95\x9c");
}

// Quoting non-finite numbers by searching the finished output for words would also hit this string
// and break it.
TEST(SaveJsonTest, AWordInsideATextIsLeftAsItIs) {
  SaveState state;
  state.optiondata.language = "en";
  state.tutorial = {"nan", "-inf"};
  const auto result = save_codec::SaveToJson(save_codec::Encode(state), true);
  ASSERT_FALSE(result.json.empty()) << result.error;
  EXPECT_EQ(nlohmann::json::parse(result.json)["tutorial"], "nan;-inf");
}

}  // namespace
