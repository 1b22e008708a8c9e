// Hexadecimal cipher text, as a save's enciphered keys and values hold it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "save/cipher_error.hpp"
#include "save/hex_pairs.hpp"
#include "save/string_cipher_util.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    (void)Korvane::Utils::ParseHexPairs(text);
  } catch (const Korvane::Utils::CipherError&) {
  }
  try {
    (void)Korvane::Utils::StringCipherUtil::Instance().Decrypt(text);
  } catch (const Korvane::Utils::CipherError&) {
    // Damage, or other key material: the one way a text is refused.
  }
  return 0;
}
