#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Korvane::Utils {

/// The pass phrase, initialisation vector and salt of the save cipher. Saves
/// open only with the same three values they were written with.
struct CipherKeyMaterial {
  std::string passPhrase;
  std::string initVector;
  std::string salt;
};

/// A cipher settings file that cannot be used. The message names the file and
/// the rule broken, never a value.
class CipherConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Why a set of values is unusable, or nullopt when it is fine: each is
/// printable ASCII, the pass phrase is not empty, the vector is exactly one
/// AES block (16 characters) and the salt has at least 8 characters.
[[nodiscard]] constexpr std::optional<std::string_view> FindKeyMaterialProblem(
    std::string_view passPhrase, std::string_view initVector, std::string_view salt) {
  const auto printable = [](std::string_view text) {
    for (const char c : text) {
      if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
  };
  if (!printable(passPhrase)) return "passPhrase must be printable ASCII";
  if (!printable(initVector)) return "initVector must be printable ASCII";
  if (!printable(salt)) return "salt must be printable ASCII";
  if (passPhrase.empty()) return "passPhrase must not be empty";
  if (initVector.size() != 16) return "initVector must be exactly 16 characters";
  if (salt.size() < 8) return "salt must have at least 8 characters";
  return std::nullopt;
}

/// The values compiled in from config/cipher.json.
[[nodiscard]] CipherKeyMaterial BuiltInCipherKeyMaterial();

/// The largest settings file LoadCipherKeyMaterial reads.
inline constexpr std::uintmax_t kMaxCipherConfigBytes = 64u * 1024u;

/// Reads a JSON file {"passPhrase": ..., "initVector": ..., "salt": ...}
/// (strings, no other fields) and checks the values. Throws CipherConfigError,
/// also for a file that is missing, is not a regular file or is bigger than
/// kMaxCipherConfigBytes (refused unread).
[[nodiscard]] CipherKeyMaterial LoadCipherKeyMaterial(const std::filesystem::path& file);

/// As LoadCipherKeyMaterial, from the file's text; `file` names it in messages.
[[nodiscard]] CipherKeyMaterial ParseCipherKeyMaterial(std::string_view text,
                                                       const std::filesystem::path& file);

/// Makes `material` the default of every later cipher call, including the
/// shared instance's vector: a set applied only in part would write saves
/// that no build can read. Throws CipherConfigError for unusable values.
void ApplyCipherKeyMaterial(const CipherKeyMaterial& material);

}  // namespace Korvane::Utils
