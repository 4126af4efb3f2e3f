/*
 * Checks Base64 both ways on known pairs covering each padding length, then checks that decoding
 * accepts one spelling only.
 */
#include "services/support/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace services {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(Base64, RoundTripsTheRfcVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
    EXPECT_EQ(Base64Decode(encoded), Bytes(plain)) << encoded;
  }
}

TEST(Base64, RefusesEverythingButTheCanonicalForm) {
  // "Zh==" has the right length and alphabet, but its last digit sets a bit beyond the single byte
  // it encodes; "Zg==" is the spelling that leaves those bits zero.
  for (const char* text : {"Zm9v\n", " Zm9v", "Zm9", "Zm9v=", "Zg=", "Zh==", "Zm-v",
                           "Zm9v====", "====", "Z===", "Zm\0v"}) {
    EXPECT_FALSE(Base64Decode(text)) << text;
  }
}

}  // namespace
}  // namespace services
