#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "save/cipher_error.hpp"

namespace Korvane::Utils {

/// Deterministic text cipher of the save data: a 256-bit key derived with
/// PBKDF2 (HMAC-SHA1, 1000 iterations) from a pass phrase and a salt, AES-256
/// in CBC mode with PKCS#7 padding and a fixed initialisation vector, cipher
/// bytes written as upper-case hexadecimal pairs joined by "-". The same text
/// always gives the same cipher text, which is what lets enciphered key names
/// serve as lookup keys. The key of the last pass phrase and salt used is
/// kept (derived again when they change, wiped then and at exit); every call
/// releases its OpenSSL state before it returns. Encrypt and Decrypt may run
/// on several threads at once while the defaults stay unchanged.
class StringCipherUtil {
 public:
  using Bytes = std::vector<std::uint8_t>;
  /// One AES block; the type makes a vector of another length unrepresentable.
  using InitVector = std::array<std::uint8_t, 16>;

  /// AES key length in bits; the derivation produces Keysize / 8 bytes.
  static constexpr int Keysize = 256;

  /// The shared instance, created on first use with the default vector.
  static StringCipherUtil& Instance();

  /// Pass phrase used when a call passes none (built-in value until set).
  [[nodiscard]] static const std::string& DefaultPassPhrase();
  static void SetDefaultPassPhrase(std::string passPhrase);
  /// Vector that instances created from now on take. Setting it does not
  /// change an instance that already exists.
  [[nodiscard]] static const InitVector& DefaultInitVectorBytes();
  static void SetDefaultInitVectorBytes(const InitVector& initVector);
  /// Salt used when a call passes none (built-in value until set).
  [[nodiscard]] static const Bytes& DefaultSalt();
  static void SetDefaultSalt(Bytes salt);

  /// Takes DefaultInitVectorBytes as its vector.
  StringCipherUtil();
  StringCipherUtil(const StringCipherUtil&) = delete;
  StringCipherUtil& operator=(const StringCipherUtil&) = delete;

  /// The vector of every call of this instance.
  InitVector InitVectorBytes;

  /// Enciphers UTF-8 `plainText`; nullopt in gives nullopt out. A missing pass
  /// phrase or salt means the default. The result is never empty: n bytes of
  /// text give 16 * (n / 16 + 1) cipher bytes.
  [[nodiscard]] std::optional<std::string> Encrypt(
      const std::optional<std::string>& plainText,
      const std::optional<std::string>& passPhrase = std::nullopt,
      const std::optional<Bytes>& salt = std::nullopt) const;

  /// Deciphers a text made by Encrypt (hex digits of either case); nullopt or
  /// "" gives nullopt. Throws CipherError for an empty, non-hexadecimal or
  /// over-255 piece and for invalid padding (damage, or other key material).
  /// Ill-formed UTF-8 in the result becomes U+FFFD.
  [[nodiscard]] std::optional<std::string> Decrypt(
      const std::optional<std::string>& cipherText,
      const std::optional<std::string>& passPhrase = std::nullopt,
      const std::optional<Bytes>& salt = std::nullopt) const;
};

}  // namespace Korvane::Utils
