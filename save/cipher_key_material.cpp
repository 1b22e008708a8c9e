/*
 * Supplies the pass phrase, initialization vector and salt for StringCipherUtil, either built in
 * or read from a JSON file, and installs them as its defaults. LoadCipherKeyMaterial checks and
 * reads the file, then leaves the content to ParseCipherKeyMaterial. FindKeyMaterialProblem judges
 * the values on each route: at compile time for the built-in ones, after parsing, and again before
 * ApplyCipherKeyMaterial changes anything. File and content faults end as a CipherConfigError
 * naming the file.
 */
#include "save/cipher_key_material.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#include "cipher_builtin.hpp"
#include "save/string_cipher_util.hpp"

namespace Korvane::Utils {
namespace {

// Unusable built-in values stop the build, so BuiltInCipherKeyMaterial needs no check at run time.
static_assert(!FindKeyMaterialProblem(detail::kBuiltInPassPhrase, detail::kBuiltInInitVector,
                                      detail::kBuiltInSalt),
              "config/cipher.json holds unusable values");

constexpr std::array<const char*, 3> kFields = {"passPhrase", "initVector", "salt"};

// Being noreturn, it lets callers go on without a return: ReadField may use `found` right after
// its checks.
[[noreturn]] void Reject(const std::filesystem::path& file, std::string_view why) {
  throw CipherConfigError("cipher settings " + file.string() + ": " + std::string(why));
}

std::string ReadField(const nlohmann::json& settings, const char* field,
                      const std::filesystem::path& file) {
  const auto found = settings.find(field);
  if (found == settings.end()) Reject(file, std::string("missing \"") + field + "\"");
  if (!found->is_string()) Reject(file, std::string("\"") + field + "\" must be a string");
  return found->get<std::string>();
}

}  // namespace

CipherKeyMaterial BuiltInCipherKeyMaterial() {
  return {std::string(detail::kBuiltInPassPhrase), std::string(detail::kBuiltInInitVector),
          std::string(detail::kBuiltInSalt)};
}

CipherKeyMaterial LoadCipherKeyMaterial(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) Reject(file, "does not exist");
  // A directory or a device is no settings file, and /dev/zero never ends.
  if (!std::filesystem::is_regular_file(status)) Reject(file, "is not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) Reject(file, "cannot be read");
  // The size is tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxCipherConfigBytes) {
    Reject(file, "is " + std::to_string(size) + " bytes; a settings file may hold at most " +
                     std::to_string(kMaxCipherConfigBytes) + " bytes");
  }
  std::ifstream stream(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  // A file that shrank since its size was taken gives a short read and is rejected. An empty file
  // passes here and fails as invalid JSON.
  if (!stream || !stream.read(text.data(), static_cast<std::streamsize>(size))) {
    Reject(file, "cannot be read");
  }
  return ParseCipherKeyMaterial(text, file);
}

CipherKeyMaterial ParseCipherKeyMaterial(std::string_view text, const std::filesystem::path& file) {
  nlohmann::json settings;
  try {
    settings = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    // The parser's own message quotes the text it read, which may hold the values.
    Reject(file, "not valid JSON (near byte " + std::to_string(error.byte) + ")");
  } catch (const nlohmann::json::exception&) {
    // A number beyond the range of a double, the only other fault of a parse.
    Reject(file, "holds a number that cannot be read");
  }
  if (!settings.is_object()) Reject(file, "must be a JSON object");
  // Unknown fields are refused, so a misspelt name is reported even beside a complete set. The
  // message leaves out the name found.
  for (const auto& [name, value] : settings.items()) {
    if (std::find(kFields.begin(), kFields.end(), name) == kFields.end()) {
      Reject(file, "has a field other than passPhrase, initVector and salt");
    }
  }
  // The order must match both kFields and the members of CipherKeyMaterial.
  CipherKeyMaterial material{ReadField(settings, kFields[0], file),
                             ReadField(settings, kFields[1], file),
                             ReadField(settings, kFields[2], file)};
  if (const auto problem =
          FindKeyMaterialProblem(material.passPhrase, material.initVector, material.salt)) {
    Reject(file, *problem);
  }
  return material;
}

void ApplyCipherKeyMaterial(const CipherKeyMaterial& material) {
  // Checked before the first setter, so rejected material leaves the earlier defaults in place.
  if (const auto problem =
          FindKeyMaterialProblem(material.passPhrase, material.initVector, material.salt)) {
    throw CipherConfigError("cipher key material: " + std::string(*problem));
  }
  StringCipherUtil::InitVector initVector{};
  std::copy(material.initVector.begin(), material.initVector.end(), initVector.begin());
  StringCipherUtil::SetDefaultPassPhrase(material.passPhrase);
  StringCipherUtil::SetDefaultInitVectorBytes(initVector);
  StringCipherUtil::SetDefaultSalt({material.salt.begin(), material.salt.end()});
  // The instance holds an initialization vector of its own beside the default, so both are set to
  // the same bytes.
  StringCipherUtil::Instance().InitVectorBytes = initVector;
}

}  // namespace Korvane::Utils
