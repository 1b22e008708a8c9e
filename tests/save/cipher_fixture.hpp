#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "save/string_cipher_util.hpp"

namespace save_tests {

/// Key material of the fixed vectors, independent of config/cipher.json. The
/// vectors were made with:
///   openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:Fixture0Pass9Key
///     -kdfopt salt:pepper!s -kdfopt iter:1000 PBKDF2
///   printf %s TEXT | openssl enc -aes-256-cbc -K KEY
///     -iv 4669787475726531566563746f723233 | xxd -p -u
inline constexpr const char* kFixturePass = "Fixture0Pass9Key";
inline constexpr const char* kFixtureSalt = "pepper!s";
inline constexpr const char* kFixtureVector = "Fixture1Vector23";

inline Korvane::Utils::StringCipherUtil::Bytes BytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

/// A cipher instance on the fixture vector, called with the fixture pass phrase and salt.
class FixtureCipher {
 public:
  FixtureCipher() {
    const std::string_view vector = kFixtureVector;
    std::copy(vector.begin(), vector.end(), cipher_.InitVectorBytes.begin());
  }
  [[nodiscard]] std::optional<std::string> Encrypt(const std::optional<std::string>& text) const {
    return cipher_.Encrypt(text, kFixturePass, BytesOf(kFixtureSalt));
  }
  [[nodiscard]] std::optional<std::string> Decrypt(const std::optional<std::string>& text) const {
    return cipher_.Decrypt(text, kFixturePass, BytesOf(kFixtureSalt));
  }
  [[nodiscard]] const Korvane::Utils::StringCipherUtil& cipher() const { return cipher_; }

 private:
  Korvane::Utils::StringCipherUtil cipher_;
};

}  // namespace save_tests
