#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "playerdata/save/save_state.h"

// The save file's encoding: one finished FlatBuffers buffer rooted at Varnholt::Data::UserData,
// without file identifier or size prefix.
namespace Varnholt {
class Tables;
}

namespace save_codec {

// Larger files are refused before they are parsed; a real save is a few kilobytes.
inline constexpr std::size_t kMaxSaveBytes = 4 * 1024 * 1024;

// Builds the buffer. Scalars equal to their schema default are left out; the strings, vectors
// and child tables the format always carries are always written. The same state always gives the
// same bytes.
std::vector<std::uint8_t> Encode(const SaveState& state);

// Outcome of reading a buffer: the state, or a message naming the first thing that was wrong.
struct DecodeResult {
  std::optional<SaveState> state;
  std::string error;

  explicit operator bool() const { return state.has_value(); }
};

// Checks the whole buffer before anything is taken from it: the size cap, the FlatBuffers
// verifier, then what the player store relies on (money texts, the language name, unique keys,
// dates in range). Any failure gives no state at all.
DecodeResult Decode(std::span<const std::uint8_t> bytes);

// The same checks and the same state, written into `state`: its lists and texts keep the room
// they had, so decoding saves of one player again and again allocates little. Empty when the save
// passes; else what was wrong, and `state` holds a partly read save that must not be used.
std::string DecodeInto(std::span<const std::uint8_t> bytes, SaveState& state);

// The checks that need the master data, made before a decoded save is used: the stage of each
// mode has its StageSet row (when the master data has that table) and every staff entry is a staff
// type of the game. Empty when the save passes, else what was wrong.
std::string CheckAgainstTables(const SaveState& state, const Varnholt::Tables& tables);

// Text lists are stored joined with ";"; reading keeps empty pieces, an empty text is no items.
std::string JoinTextList(const std::vector<std::string>& items);
std::vector<std::string> SplitTextList(std::string_view text);

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates.
bool IsValidUtf8(std::string_view text);

// True for the five language names the options may hold, spelled exactly.
bool IsLanguageName(std::string_view name);

}  // namespace save_codec
