// Known-answer tests of HMAC-SHA-256 (RFC 4231 cases 1 and 2, an empty message with and without a key).
#include <gtest/gtest.h>

#include "engine/services/Crypto.h"

namespace engine {
namespace {

TEST(CryptoTest, HmacSha256KnownAnswers) {
  struct Case {
    std::string key;
    std::string data;
    const char* hex;
  };
  const Case cases[] = {
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
      {"Jefe", "", "923598ca6d64af2a5dba79dcd021a8a0fe5c5f557519adaaf0ad532d4506dd30"},
  };
  OpenSslCrypto crypto;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " / " + c.data);
    EXPECT_EQ(crypto.HmacSha256Hex(c.key, c.data), c.hex);
  }
}

}  // namespace
}  // namespace engine
