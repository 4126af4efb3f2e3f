/*
 * Fills buffers from the kernel's random generator and turns such bytes into hex text; a failed
 * read is passed up, so no partly filled buffer is ever encoded.
 */
#include "services/support/secure_random.h"

#include <sys/random.h>

#include <cerrno>

#include "services/support/sha256.h"

namespace services {

bool FillSecureRandom(std::span<std::uint8_t> out) {
  std::size_t filled = 0;
  while (filled < out.size()) {
    // One call may give fewer bytes than asked, so the loop continues after those already filled.
    const ssize_t got = ::getrandom(out.data() + filled, out.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<std::string> SecureRandomHex(std::size_t byteCount) {
  std::string bytes(byteCount, '\0');
  if (!FillSecureRandom(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size())))
    return std::nullopt;
  return ToHex(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace services
