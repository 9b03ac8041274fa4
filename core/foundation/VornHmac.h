// VornHmac: the HMAC-SHA-256 of a text under a text key as 64 lower-case hexadecimal digits,
// computed by the engine's crypto service (nothing cached between calls).
// Depends on engine/services. The service-less overload needs a current world (main thread);
// the overload taking a crypto service is callable from any thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/services/Crypto.h"

namespace vorn {

class VornHmac {
 public:
  // HMAC-SHA-256 of the UTF-8 bytes of `data` under the UTF-8 bytes of `key`, through the
  // current world's crypto service.
  [[nodiscard]] static std::string Hash(std::string_view key, std::string_view data);
  // The same through a given crypto service.
  [[nodiscard]] static std::string Hash(const engine::ICrypto& crypto, std::string_view key, std::string_view data);
};

}  // namespace vorn
