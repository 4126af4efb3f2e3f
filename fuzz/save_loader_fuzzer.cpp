// Feeds arbitrary bytes to the save loader. Whatever the bytes, reading must not crash, and a
// buffer it accepts must survive being written and read again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "playerdata/save_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = save_codec::Decode(std::span<const std::uint8_t>(data, size));
  if (!decoded) {
    return 0;
  }
  SaveState written = *decoded.state;
  // The two fields the writer never stores do not come back.
  written.gamenotifications.clear();
  if (written.eventdata) {
    written.eventdata->rapidstaffhidetime = 0;
  }
  const auto bytes = save_codec::Encode(written);
  const auto again = save_codec::Decode(bytes);
  if (!again || save_codec::Encode(*again.state) != bytes) {
    std::abort();
  }
  return 0;
}
