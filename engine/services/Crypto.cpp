// OpenSslCrypto on libcrypto's one-shot HMAC. Any thread.
#include "engine/services/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <stdexcept>

namespace engine {

std::string OpenSslCrypto::HmacSha256Hex(std::string_view key, std::string_view data) const {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // An empty view may carry a null pointer, which libcrypto treats as "no key"; point at a byte instead.
  static const unsigned char kEmpty = 0;
  const void* keyBytes = key.empty() ? static_cast<const void*>(&kEmpty) : key.data();
  const auto* bytes = data.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(data.data());
  if (HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()), bytes, data.size(), digest.data(), &length) == nullptr)
    throw std::runtime_error("HMAC-SHA-256 failed in libcrypto");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0f]);
  }
  return hex;
}

}  // namespace engine
