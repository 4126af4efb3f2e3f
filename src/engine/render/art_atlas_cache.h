#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The drawings rasterised for one pixel size, kept in the data folder so a later start reads
// them instead of rasterising them again. The file carries the key it was made for (a hash of
// the drawings and the pixel size) and a checksum of its content: a file of another key, or one
// that does not check out, is not used.
namespace art_atlas_cache {

// One drawing's pixels, stored with its runs of fully transparent pixels squeezed out.
struct PackedDrawing {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> runs;  // see Squeeze
};

// A drawing that could not be rasterised, with the reason, so a start from the file reports it
// as the start that made the file did.
struct FailedDrawing {
  std::string name;
  std::string error;
};

struct Content {
  std::vector<PackedDrawing> drawings;
  std::vector<FailedDrawing> failed;
};

// A stable 64-bit hash (the same in every run and on every machine), fed piece by piece.
class Hasher {
 public:
  void Add(std::span<const std::uint8_t> bytes);
  void Add(std::string_view text);
  void Add(std::uint64_t value);
  std::uint64_t Value() const { return state_; }

 private:
  std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

// Pixels (straight-alpha ARGB) in and out of the stored form.
std::vector<std::uint8_t> Squeeze(std::span<const std::uint32_t> argb);
// False when the runs do not make exactly out.size() pixels.
bool Unsqueeze(std::span<const std::uint8_t> runs, std::span<std::uint32_t> out);

// The content stored for key; nothing (and the reason in why) when the file is missing, made
// for another key, or damaged.
std::optional<Content> Read(const std::filesystem::path& file, std::uint64_t key, std::string* why);
// Writes through a temporary file renamed over the old one, so a crash leaves the old file or
// the new one, never half of one. False with the reason in why.
bool Write(const std::filesystem::path& file, std::uint64_t key, const Content& content,
           std::string* why);

}  // namespace art_atlas_cache
}  // namespace engine
