// ICrypto: keyed hashes for signing requests. OpenSslCrypto computes them with OpenSSL's
// libcrypto. Stateless; any thread.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class ICrypto {
 public:
  virtual ~ICrypto() = default;
  // HMAC-SHA-256 (RFC 2104) of the UTF-8 bytes of `data` under the UTF-8 bytes of `key`, as 64
  // lower-case hexadecimal digits.
  [[nodiscard]] virtual std::string HmacSha256Hex(std::string_view key, std::string_view data) const = 0;
};

class OpenSslCrypto : public ICrypto {
 public:
  // Throws std::runtime_error when libcrypto reports a failure.
  [[nodiscard]] std::string HmacSha256Hex(std::string_view key, std::string_view data) const override;
};

}  // namespace engine
