/*
 * Turns raw store rows into readable entries with a name, type, value text and list of problems.
 * InspectSave parts the rows by the look of their key and sends each to the plain or the
 * enciphered inspector, which checks it against the key catalogue. Damaged rows and cipher errors
 * are noted in the entry instead of ending the run, so one bad row does not hide the others.
 * Enciphered rows are readable only if the shared StringCipherUtil holds the key material they
 * were written with.
 */
#include "save/save_entries.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <variant>

#include "platform/text/number_format.hpp"
#include "save/string_cipher_util.hpp"

namespace Korvane::Utils {
namespace {

bool LooksEnciphered(const std::string& key) {
  const bool hexAndHyphens = std::all_of(key.begin(), key.end(), [](char c) {
    return c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  });
  // The hyphen is required so that a plain name made only of hexadecimal letters, such as "Bed",
  // stays plain. Cipher text has hyphens in any case: one 16-byte block is written with 15.
  return hexAndHyphens && key.find('-') != std::string::npos;
}

std::string Quoted(const std::string& text) {
  // Dumping as JSON escapes quotes and control characters. The replace handler substitutes invalid
  // UTF-8, where the default one would throw.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

PrefType TypeOf(const engine::PrefValue& value) {
  if (std::holds_alternative<int>(value)) return PrefType::Int;
  if (std::holds_alternative<float>(value)) return PrefType::Float;
  return PrefType::String;
}

std::string Shown(const engine::PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) return engine::NumberFormat::Int(*number);
  if (const float* number = std::get_if<float>(&value))
    return engine::NumberFormat::General(*number);
  return Quoted(std::get<std::string>(value));
}

InspectedEntry InspectPlain(const engine::StoreRow& saved) {
  InspectedEntry entry;
  entry.name = saved.key;
  const std::optional<PrefKeyInfo> info = FindPrefKey(saved.key);
  entry.inCatalogue = info.has_value();
  if (!saved.value) {
    entry.damagedRow = true;
    entry.problems.push_back(saved.problem);
    return entry;
  }
  entry.type = TypeOf(*saved.value);
  entry.value = Shown(*saved.value);
  // This test comes before the type check because the game does not read such an entry at all, so
  // its type would not matter.
  if (info && info->enciphered) {
    entry.problems.push_back("stored in clear; the game reads this name only enciphered");
  } else if (info && info->type != *entry.type) {
    entry.problems.push_back("stored as " + std::string(PrefTypeName(*entry.type)) +
                             "; the game reads it as " + std::string(PrefTypeName(info->type)));
  }
  return entry;
}

// Fills in the deciphered value text of an enciphered entry.
void InspectEncipheredValue(const engine::StoreRow& saved, const std::optional<PrefKeyInfo>& info,
                            InspectedEntry& entry) {
  // The row's value is dereferenced unchecked; InspectEnciphered returns early for rows without
  // one.
  const auto* cipherText = std::get_if<std::string>(&*saved.value);
  if (cipherText == nullptr) {
    entry.problems.push_back("holds a " + std::string(PrefTypeName(TypeOf(*saved.value))) +
                             " where the game stores enciphered text");
    return;
  }
  std::optional<std::string> text;
  try {
    text = StringCipherUtil::Instance().Decrypt(*cipherText);
  } catch (const CipherError& error) {
    entry.problems.push_back(std::string("value does not decipher: ") + error.what());
    return;
  }
  // A name the catalogue lacks is expected to be a string, which any non-null text satisfies, so
  // it is shown quoted and without a problem.
  const PrefType expected = info ? info->type : PrefType::String;
  const bool parses =
      text && (expected == PrefType::String ||
               (expected == PrefType::Int && engine::NumberFormat::ParseInt(*text)) ||
               (expected == PrefType::Float && engine::NumberFormat::ParseFloat(*text)));
  if (!parses) {
    // The type stays unset and the text is shown as found: "abc" under an int key appears in
    // quotes, along with the problem.
    entry.value = text ? Quoted(*text) : "null";
    if (info) {
      entry.problems.push_back("value does not parse as " + std::string(PrefTypeName(expected)));
    }
    return;
  }
  entry.type = expected;
  entry.value = expected == PrefType::String ? Quoted(*text) : *text;
}

InspectedEntry InspectEnciphered(const engine::StoreRow& saved) {
  InspectedEntry entry;
  entry.name = saved.key;
  entry.enciphered = true;
  const StringCipherUtil& cipher = StringCipherUtil::Instance();
  std::optional<PrefKeyInfo> info;
  try {
    const std::optional<std::string> name = cipher.Decrypt(saved.key);
    entry.name = *name;
    info = FindPrefKey(entry.name);
    entry.inCatalogue = info.has_value();
    // Lookups encipher the name, so only that exact text is ever found.
    if (cipher.Encrypt(entry.name) != saved.key) {
      entry.problems.push_back("key is not in the exact form the game looks up; never read");
    }
  } catch (const CipherError& error) {
    // If the key itself does not decipher, the name stays the raw cipher text and info stays
    // empty, yet the value is still tried below, as a string.
    entry.problems.push_back(std::string("key does not decipher: ") + error.what());
  }
  if (!saved.value) {
    entry.damagedRow = true;
    entry.problems.push_back(saved.problem);
    return entry;
  }
  InspectEncipheredValue(saved, info, entry);
  return entry;
}

}  // namespace

std::vector<InspectedEntry> InspectSave(const std::vector<engine::StoreRow>& rows) {
  std::vector<InspectedEntry> plain;
  std::vector<InspectedEntry> enciphered;
  for (const engine::StoreRow& saved : rows) {
    if (LooksEnciphered(saved.key)) {
      enciphered.push_back(InspectEnciphered(saved));
    } else {
      plain.push_back(InspectPlain(saved));
    }
  }
  // Sorted by deciphered name, since the order of the cipher texts tells a reader nothing; entries
  // with equal names keep their row order. Plain entries are not sorted and come first.
  std::stable_sort(
      enciphered.begin(), enciphered.end(),
      [](const InspectedEntry& a, const InspectedEntry& b) { return a.name < b.name; });
  plain.insert(plain.end(), enciphered.begin(), enciphered.end());
  return plain;
}

}  // namespace Korvane::Utils
