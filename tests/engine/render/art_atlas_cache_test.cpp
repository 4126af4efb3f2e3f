/*
 * Checks the packed atlas file from pixels to disk and back. Squeeze and Unsqueeze have to restore
 * pixels exactly, and Write and Read have to carry a Content through a file for one key. Bytes and
 * Overwrite let a test damage a written file, after which Read must refuse it and leave the reason
 * in why. The last test covers Hasher, whose value has to depend on how the input is split into
 * pieces.
 */
#include "engine/render/art_atlas_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../device/test_files.h"

namespace engine::art_atlas_cache {
namespace {

using testing::TempFolder;

constexpr std::uint64_t kKey = 0x1234'5678'9abc'def0ULL;

Content TwoDrawings() {
  Content content;
  // Six pixels, width 3 times height 2, mixing empty stretches with drawn ones; the tests later
  // look at indexes 2 and 5.
  const std::vector<std::uint32_t> leaf{0, 0, 0xFF10A040u, 0xFF10A040u, 0, 0x8010A040u};
  content.drawings.push_back({"Leaf", 3, 2, Squeeze(leaf)});
  const std::vector<std::uint32_t> dot{0xFF202020u};
  content.drawings.push_back({"Dot", 1, 1, Squeeze(dot)});
  // A drawing that failed is part of the content too, and its message has to survive the file.
  content.failed.push_back({"Broken", "Broken.svg draws nothing"});
  return content;
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Truncating matters because the damage cases reuse one file: a shorter case must not keep the
// tail of a longer one.
void Overwrite(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

TEST(ArtAtlasCache, PixelsComeBackExactly) {
  const std::vector<std::vector<std::uint32_t>> cases = {
      {},
      {0, 0, 0, 0},
      {0xFFFFFFFFu, 0x01000000u, 0x00000001u},  // drawn, even with a zero alpha or colour
      {0, 0xFF102030u, 0, 0, 0xFF405060u, 0xFF708090u, 0},
  };
  for (const std::vector<std::uint32_t>& pixels : cases) {
    SCOPED_TRACE(pixels.size());
    // The filler occurs in none of the cases, so a pixel that Unsqueeze leaves unwritten shows up,
    // even where zero is expected.
    std::vector<std::uint32_t> back(pixels.size(), 0xDEADBEEFu);
    ASSERT_TRUE(Unsqueeze(Squeeze(pixels), back));
    EXPECT_EQ(back, pixels);
  }
  // Runs that make more or fewer pixels than the drawing has are refused.
  const std::vector<std::uint8_t> three = Squeeze(std::vector<std::uint32_t>{0, 7, 0});
  std::vector<std::uint32_t> two(2);
  std::vector<std::uint32_t> four(4);
  EXPECT_FALSE(Unsqueeze(three, two));
  EXPECT_FALSE(Unsqueeze(three, four));
}

TEST(ArtAtlasCache, WrittenContentReadsBackForItsKeyOnly) {
  TempFolder folder;
  const auto file = folder.Path() / "ArtAtlas.cache";
  std::string why;
  ASSERT_TRUE(Write(file, kKey, TwoDrawings(), &why)) << why;

  const std::optional<Content> read = Read(file, kKey, &why);
  ASSERT_TRUE(read) << why;
  // Stops the test here on a wrong size, since the lines below index into drawings.
  ASSERT_EQ(read->drawings.size(), 2u);
  EXPECT_EQ(read->drawings[0].name, "Leaf");
  EXPECT_EQ(read->drawings[0].width, 3);
  EXPECT_EQ(read->drawings[0].height, 2);
  std::vector<std::uint32_t> leaf(6);
  ASSERT_TRUE(Unsqueeze(read->drawings[0].runs, leaf));
  EXPECT_EQ(leaf[2], 0xFF10A040u);
  EXPECT_EQ(leaf[5], 0x8010A040u);
  ASSERT_EQ(read->failed.size(), 1u);
  EXPECT_EQ(read->failed[0].error, "Broken.svg draws nothing");

  // The file is intact and the key is off by one, so the key alone causes the refusal.
  EXPECT_FALSE(Read(file, kKey + 1, &why));
  EXPECT_NE(why.find("other drawings"), std::string::npos) << why;
}

TEST(ArtAtlasCache, DamagedFilesAreRefusedNamingWhy) {
  TempFolder folder;
  const auto file = folder.Path() / "ArtAtlas.cache";
  std::string why;
  ASSERT_TRUE(Write(file, kKey, TwoDrawings(), &why)) << why;
  const std::vector<std::uint8_t> good = Bytes(file);
  // The cases below change byte 8 and cut the file at 20 bytes and 5 before its end, so it has to
  // be long enough for each.
  ASSERT_GT(good.size(), 40u);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  std::vector<std::uint8_t> flipped = good;
  flipped[good.size() - 3] ^= 0x40;
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  std::vector<std::uint8_t> otherVersion = good;
  // XOR with a nonzero mask changes the byte whatever it held. The case expects a complaint about
  // the version, not about damage, so index 8 has to match the header layout and Read has to tell
  // the two apart.
  otherVersion[8] ^= 0x7F;
  const Case cases[] = {
      {"a byte changed", flipped, "damaged"},
      {"cut short", {good.begin(), good.end() - 5}, "damaged"},
      {"a byte added", longer, "damaged"},
      {"only the header", {good.begin(), good.begin() + 20}, "not a packed atlas"},
      {"another kind of file",
       {'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "not a packed atlas"},
      {"another format version", otherVersion, "format version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Overwrite(file, c.bytes);
    // Otherwise a message left from the previous case could satisfy the searches below.
    why.clear();
    EXPECT_FALSE(Read(file, kKey, &why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_NE(why.find(file.string()), std::string::npos) << why;
  }
  std::filesystem::remove(file);
  EXPECT_FALSE(Read(file, kKey, &why));
  EXPECT_NE(why.find("does not exist"), std::string::npos) << why;
}

TEST(ArtAtlasCache, TheHashIsStableAndTellsPiecesApart) {
  const auto hash = [](std::string_view a, std::string_view b) {
    Hasher hasher;
    hasher.Add(a);
    hasher.Add(b);
    return hasher.Value();
  };
  // Both pairs join to "abc". A hash over the joined text alone would be equal, so the boundary
  // between pieces has to count.
  EXPECT_NE(hash("ab", "c"), hash("a", "bc"));
  EXPECT_NE(hash("Leaf_Tile", "<svg fill=\"#10A040\"/>"),
            hash("Leaf_Tile", "<svg fill=\"#10A041\"/>"));
  Hasher sized;
  sized.Add(std::uint64_t{128});
  Hasher other;
  other.Add(std::uint64_t{256});
  EXPECT_NE(sized.Value(), other.Value());
}

}  // namespace
}  // namespace engine::art_atlas_cache
