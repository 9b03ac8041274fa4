// HMAC-SHA-256 through engine::ICrypto. See the header for threads.
#include "core/foundation/VornHmac.h"

#include "engine/services/Services.h"

namespace vorn {

std::string VornHmac::Hash(std::string_view key, std::string_view data) {
  return Hash(engine::Services::Crypto(), key, data);
}

std::string VornHmac::Hash(const engine::ICrypto& crypto, std::string_view key, std::string_view data) {
  std::string hex = crypto.HmacSha256Hex(key, data);
  // The text is compared against server signatures, which are always lower-case.
  for (char& c : hex)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return hex;
}

}  // namespace vorn
