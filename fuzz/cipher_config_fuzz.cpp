// A cipher settings file (--cipher-config), as the option reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "save/cipher_key_material.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)Korvane::Utils::ParseCipherKeyMaterial(text, "fuzz.json");
  } catch (const Korvane::Utils::CipherConfigError&) {
    // The one way a settings file is refused.
  }
  return 0;
}
