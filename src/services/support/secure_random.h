#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace services {

// Bytes from the kernel's cryptographic generator. False when it cannot be read, which leaves
// the buffer unspecified; callers fail their operation rather than fall back to a weak source.
bool FillSecureRandom(std::span<std::uint8_t> out);

// byteCount secure random bytes as lower-case hex (two digits a byte); empty on failure.
std::optional<std::string> SecureRandomHex(std::size_t byteCount);

}  // namespace services
