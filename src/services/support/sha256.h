#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace services {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 (FIPS 180-4), computed by OpenSSL's libcrypto. Used to keep sign-in tokens only as
// digests and to hash nonces.
Sha256Digest Sha256(std::span<const std::uint8_t> bytes);
Sha256Digest Sha256(std::string_view text);

// 64 lower-case hex digits of the digest of text's bytes.
std::string Sha256Hex(std::string_view text);

// Two lower-case hex digits per byte, in order.
std::string ToHex(std::span<const std::uint8_t> bytes);

}  // namespace services
