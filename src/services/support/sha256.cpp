#include "services/support/sha256.h"

#include <openssl/evp.h>

#include "engine/log/log.h"

namespace services {

Sha256Digest Sha256(std::span<const std::uint8_t> bytes) {
  Sha256Digest digest{};
  unsigned int size = 0;
  // A one-shot digest fails only when libcrypto cannot set up SHA-256 at all; the caller's
  // interface has no failure, so that case is logged and gives the all-zero digest.
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
      size != digest.size()) {
    engine::Log().error("SHA-256 digest failed in libcrypto");
    digest.fill(0);
  }
  return digest;
}

Sha256Digest Sha256(std::string_view text) {
  return Sha256(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string Sha256Hex(std::string_view text) {
  return ToHex(Sha256(text));
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0f]);
  }
  return out;
}

}  // namespace services
