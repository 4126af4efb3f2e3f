/*
 * Stores packed drawings, together with the names and errors of those that failed, in one binary
 * file and loads them back only when the format version, the caller's key and a checksum of the
 * body all match. Write builds the body with a Writer, then puts the header in front of it; Read
 * checks the header first and walks the body with a Reader in the same field order, so the two
 * must change together. Squeeze and Unsqueeze convert between pixels and the run form kept in each
 * drawing. Read hands the runs on without expanding them, so errors inside them surface only in
 * Unsqueeze.
 */
#include "engine/render/art_atlas_cache.h"

#include <bit>
#include <cstring>
#include <utility>

#include "engine/device/file_io.h"

namespace engine::art_atlas_cache {
namespace {

// Bumped whenever the stored form or the rasteriser's output changes.
constexpr std::uint32_t kFormatVersion = 1;
constexpr char kMagic[8] = {'W', 'B', 'A', 'R', 'T', 'P', 'K', '1'};
// Magic, version, key and body checksum: 8 + 4 + 8 + 8 = 28 bytes, and the body starts right
// after. Read slices the file by this sum, so a new header field has to be added here too.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4 + 8 + 8;
// A packed atlas of the game is a few megabytes; far larger is not one of ours.
constexpr std::size_t kMaxFileBytes = 256u * 1024u * 1024u;
constexpr int kMaxSide = 4096;
// Odd, so multiplying by it modulo 2^64 can be undone and two different states never merge in that
// step.
constexpr std::uint64_t kPrime = 0x100000001b3ULL;

// Little-endian fields, written and read one byte at a time so the file is the same on every
// machine and a short or odd-sized file is caught by the bounds checks.
class Writer {
 public:
  void U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
  }
  void U64(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
  }
  // The byte count goes first as a U32, which is what Reader::Span expects. Bytes uses the same
  // layout.
  void Text(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  void Bytes(std::span<const std::uint8_t> data) {
    U32(static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  // Writes no count, unlike Text and Bytes; the reader has to know the number of words from
  // elsewhere, as Unsqueeze does from the drawn count.
  void Words(std::span<const std::uint32_t> words) {
    const std::size_t at = bytes.size();
    bytes.resize(at + 4 * words.size());
    std::uint8_t* out = bytes.data() + at;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, words.data(), 4 * words.size());
      return;
    }
    for (const std::uint32_t word : words) {
      for (int i = 0; i < 4; ++i) {
        *out++ = static_cast<std::uint8_t>(word >> (8 * i));
      }
    }
  }
  std::vector<std::uint8_t> bytes;
};

// Keeps at_ <= bytes_.size(), so the remaining size computed by subtraction in each check cannot
// wrap around. A failed read returns false and the caller is expected to give up, since Span may
// already have consumed the length.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool U32(std::uint32_t& value) {
    if (bytes_.size() - at_ < 4) {
      return false;
    }
    value = 0;
    for (int i = 0; i < 4; ++i) {
      value |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
    }
    return true;
  }
  bool U64(std::uint64_t& value) {
    if (bytes_.size() - at_ < 8) {
      return false;
    }
    value = 0;
    for (int i = 0; i < 8; ++i) {
      value |= static_cast<std::uint64_t>(bytes_[at_++]) << (8 * i);
    }
    return true;
  }
  // Gives a view into the underlying buffer, not a copy, so it is good only as long as that buffer
  // is.
  bool Span(std::span<const std::uint8_t>& out) {
    std::uint32_t size = 0;
    if (!U32(size) || bytes_.size() - at_ < size) {
      return false;
    }
    out = bytes_.subspan(at_, size);
    at_ += size;
    return true;
  }
  bool Text(std::string& out) {
    std::span<const std::uint8_t> text;
    if (!Span(text)) {
      return false;
    }
    out.assign(reinterpret_cast<const char*>(text.data()), text.size());
    return true;
  }
  bool Words(std::span<std::uint32_t> out) {
    // Divides what is left instead of multiplying the request, so a huge word count cannot
    // overflow into a small one.
    if ((bytes_.size() - at_) / 4 < out.size()) {
      return false;
    }
    const std::uint8_t* in = bytes_.data() + at_;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out.data(), in, 4 * out.size());
      at_ += 4 * out.size();
      return true;
    }
    for (std::uint32_t& word : out) {
      word = static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
             static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
      in += 4;
    }
    at_ += 4 * out.size();
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
  Hasher hasher;
  hasher.Add(bytes);
  return hasher.Value();
}

}  // namespace

void Hasher::Add(std::span<const std::uint8_t> bytes) {
  // Eight bytes a step: the packed atlas is megabytes, and a byte-wise hash would cost a start
  // more than reading it.
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  std::uint64_t state = state_;
  // Whole words first, then the remaining bytes singly: 19 bytes make two words and three single
  // steps.
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, data + i, 8);
    } else {
      for (int b = 0; b < 8; ++b) {
        word |= static_cast<std::uint64_t>(data[i + static_cast<std::size_t>(b)]) << (8 * b);
      }
    }
    state = (state ^ word) * kPrime;
    // Multiplication carries changes only towards higher bits; this folds the high bits back down
    // so they affect the low ones too.
    state ^= state >> 29;
  }
  for (; i < size; ++i) {
    state = (state ^ data[i]) * kPrime;
  }
  state_ = state;
  // The length ends each piece, so "ab" + "c" and "a" + "bc" differ.
  state_ = (state_ ^ bytes.size()) * kPrime;
}

void Hasher::Add(std::string_view text) {
  Add(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                    text.size()));
}

// Spelled out in little-endian order so the same number hashes alike on every machine.
void Hasher::Add(std::uint64_t value) {
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) {
    bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  Add(std::span<const std::uint8_t>(bytes, 8));
}

// Runs of (transparent count, drawn count, the drawn pixels), counts as 32-bit little-endian:
// most of a drawing's box is empty, so this keeps the file a fraction of the raw pixels and is
// undone at memory speed.
std::vector<std::uint8_t> Squeeze(std::span<const std::uint32_t> argb) {
  Writer out;
  out.bytes.reserve(argb.size() * 2);
  std::size_t i = 0;
  while (i < argb.size()) {
    // Only a word that is entirely 0 counts as transparent; a pixel with zero alpha but some
    // colour is kept as drawn. Pixels {0, 0, A, B, 0} become (2, 2, A, B) and (1, 0), 24 bytes in
    // all.
    std::size_t clear = 0;
    while (i + clear < argb.size() && argb[i + clear] == 0) {
      ++clear;
    }
    std::size_t drawn = 0;
    while (i + clear + drawn < argb.size() && argb[i + clear + drawn] != 0) {
      ++drawn;
    }
    out.U32(static_cast<std::uint32_t>(clear));
    out.U32(static_cast<std::uint32_t>(drawn));
    out.Words(argb.subspan(i + clear, drawn));
    // Moves on by at least one pixel, because the pixel at i is either zero or not, so the loop
    // ends.
    i += clear + drawn;
  }
  // The explicit move is needed: a member of a local is not moved implicitly on return, and the
  // buffer would be copied.
  return std::move(out.bytes);
}

bool Unsqueeze(std::span<const std::uint8_t> runs, std::span<std::uint32_t> out) {
  Reader in(runs);
  std::size_t at = 0;
  while (!in.AtEnd()) {
    std::uint32_t clear = 0;
    std::uint32_t drawn = 0;
    // The clear count is tested before the drawn one, so the second subtraction cannot wrap.
    // Together they keep at within out for the memset and subspan below.
    if (!in.U32(clear) || !in.U32(drawn) || clear > out.size() - at ||
        drawn > out.size() - at - clear) {
      return false;
    }
    std::memset(out.data() + at, 0, static_cast<std::size_t>(clear) * sizeof(std::uint32_t));
    at += clear;
    if (!in.Words(out.subspan(at, drawn))) {
      return false;
    }
    at += drawn;
  }
  // Runs that stop short of the last pixel are refused as well. After a false return, out may be
  // partly overwritten.
  return at == out.size();
}

std::optional<Content> Read(const std::filesystem::path& file, std::uint64_t key,
                            std::string* why) {
  const auto fail = [why, &file](const std::string& reason) -> std::optional<Content> {
    if (why != nullptr) {
      *why = "\"" + file.string() + "\" " + reason;
    }
    return std::nullopt;
  };
  const FileRead read = ReadRegularFile(file, kMaxFileBytes);
  if (read.problem == FileProblem::Missing) {
    return fail("does not exist yet");
  }
  if (!read.Ok()) {
    return fail("cannot be read: " + read.message);
  }
  const std::span<const std::uint8_t> bytes(read.bytes);
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return fail("is not a packed atlas");
  }
  Reader header(bytes.subspan(sizeof kMagic, kHeaderBytes - sizeof kMagic));
  std::uint32_t version = 0;
  std::uint64_t storedKey = 0;
  std::uint64_t checksum = 0;
  // These results can be ignored: the size check above guarantees the 20 bytes that the three
  // fields take.
  header.U32(version);
  header.U64(storedKey);
  header.U64(checksum);
  if (version != kFormatVersion) {
    return fail("is of another format version");
  }
  if (storedKey != key) {
    return fail("was packed from other drawings or for another size");
  }
  // Hashed only after version and key match, so a stale file is turned down without going through
  // its body. The checksum does not cover the header.
  const std::span<const std::uint8_t> body = bytes.subspan(kHeaderBytes);
  if (Checksum(body) != checksum) {
    return fail("is damaged (its checksum does not match)");
  }
  Reader in(body);
  Content content;
  std::uint32_t drawings = 0;
  if (!in.U32(drawings)) {
    return fail("is cut short");
  }
  // The count is not used to reserve memory; one that is too large simply runs into the end of the
  // body.
  for (std::uint32_t d = 0; d < drawings; ++d) {
    PackedDrawing drawing;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const std::uint8_t> runs;
    if (!in.Text(drawing.name) || !in.U32(width) || !in.U32(height) || !in.Span(runs)) {
      return fail("is cut short");
    }
    // Checked while still unsigned, before the casts to int, and it bounds width * height to 4096
    // * 4096 = 16777216, which fits an int.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
      return fail("holds a drawing of an impossible size");
    }
    drawing.width = static_cast<int>(width);
    drawing.height = static_cast<int>(height);
    drawing.runs.assign(runs.begin(), runs.end());
    content.drawings.push_back(std::move(drawing));
  }
  std::uint32_t failed = 0;
  if (!in.U32(failed)) {
    return fail("is cut short");
  }
  for (std::uint32_t f = 0; f < failed; ++f) {
    FailedDrawing entry;
    if (!in.Text(entry.name) || !in.Text(entry.error)) {
      return fail("is cut short");
    }
    content.failed.push_back(std::move(entry));
  }
  if (!in.AtEnd()) {
    return fail("has bytes after its content");
  }
  return content;
}

bool Write(const std::filesystem::path& file, std::uint64_t key, const Content& content,
           std::string* why) {
  // Built apart from the header because the checksum stored ahead of it needs the finished body.
  Writer body;
  body.U32(static_cast<std::uint32_t>(content.drawings.size()));
  for (const PackedDrawing& drawing : content.drawings) {
    body.Text(drawing.name);
    body.U32(static_cast<std::uint32_t>(drawing.width));
    body.U32(static_cast<std::uint32_t>(drawing.height));
    body.Bytes(drawing.runs);
  }
  body.U32(static_cast<std::uint32_t>(content.failed.size()));
  for (const FailedDrawing& entry : content.failed) {
    body.Text(entry.name);
    body.Text(entry.error);
  }
  Writer whole;
  whole.bytes.assign(kMagic, kMagic + sizeof kMagic);
  whole.U32(kFormatVersion);
  whole.U64(key);
  whole.U64(Checksum(body.bytes));
  whole.bytes.insert(whole.bytes.end(), body.bytes.begin(), body.bytes.end());
  // A lost cache is only rasterised again, so the write needs no flush to disk.
  const IoResult written =
      WriteFileAtomic(file, whole.bytes, AtomicWriteOptions{.sync = false, .keepPreviousAs = {}});
  if (!written && why != nullptr) {
    *why = written.error;
  }
  return written.ok;
}

}  // namespace engine::art_atlas_cache
