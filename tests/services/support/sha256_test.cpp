/*
 * Checks the SHA-256 helpers against known digests, chosen by length to reach different padding
 * paths, and checks that byte and text input agree. The random hex helper is tested here as well,
 * for its length, its alphabet and for not repeating.
 */
#include "services/support/sha256.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "services/support/secure_random.h"

namespace services {
namespace {

struct DigestCase {
  std::string input;
  const char* hex;
};

TEST(Sha256, MatchesPublishedDigests) {
  // SHA-256 works in 64-byte blocks and ends the padding with an 8-byte length. The 1000-byte
  // input fills 15 blocks (960 bytes) and leaves 40 bytes for the last one.
  const DigestCase cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first padding block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"The quick brown fox jumps over the lazy dog",
       "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
      // 112 bytes: two full blocks before the padding.
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmn"
       "opqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
      // A zero byte is data, not the end of the text.
      {std::string(1, '\0'), "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Sha256Hex(c.input), c.hex) << c.input.size() << " bytes";
}

TEST(Sha256, ByteAndTextFormsGiveTheSameDigest) {
  // 0x61, 0x62 and 0x63 are the characters "abc", so both forms hash the same three bytes.
  const std::vector<std::uint8_t> bytes = {0x61, 0x62, 0x63};
  EXPECT_EQ(Sha256(std::span<const std::uint8_t>(bytes)), Sha256("abc"));
  EXPECT_EQ(ToHex(Sha256(std::span<const std::uint8_t>(bytes))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(SecureRandom, GivesHexOfTheAskedLengthThatDiffersEachTime) {
  const auto first = SecureRandomHex(16);
  const auto second = SecureRandomHex(16);
  // Both results are optional; stopping here keeps the dereferences below from reading an empty
  // one.
  ASSERT_TRUE(first && second);
  // Each byte becomes two hex digits, so 16 bytes give 32 characters.
  EXPECT_EQ(first->size(), 32u);
  EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(*first, *second);
}

}  // namespace
}  // namespace services
