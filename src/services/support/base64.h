#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// Standard Base64 (RFC 4648 alphabet, with padding, no line breaks), through OpenSSL's EVP
// codec.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Strict: only the canonical encoding of some bytes decodes. A stray character, a line break,
// missing or extra padding, or padding bits that are not zero give nothing.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace services
