/*
 * Tells which value type the game keeps under a key name and whether that name is enciphered.
 * FindPrefKey tries its rules in order: whole names, a word followed by a number, the fuel prefix
 * followed by anything, and last the part keys, which begin with a number. The tables take their
 * names from PrefKeys, but a fixed or numbered key added there stays unknown here until it has a
 * row as well.
 */
#include "save/pref_key_info.hpp"

#include <array>
#include <charconv>

#include "save/pref_keys.hpp"

namespace Korvane::Utils {
namespace {

namespace K = PrefKeys;

// In kFixedKeys the name is the whole key; in kNumberedKeys it is only the word before the number.
struct NamedKey {
  std::string_view name;
  PrefKeyInfo info;
};

constexpr PrefKeyInfo kPlainInt{PrefType::Int, false};
constexpr PrefKeyInfo kPlainFloat{PrefType::Float, false};
constexpr PrefKeyInfo kPlainString{PrefType::String, false};
constexpr PrefKeyInfo kEncipheredInt{PrefType::Int, true};
constexpr PrefKeyInfo kEncipheredFloat{PrefType::Float, true};

constexpr std::array kFixedKeys = {
    NamedKey{K::PP_Coins, kEncipheredInt},
    NamedKey{K::PP_ActiveLevel, kEncipheredInt},
    NamedKey{K::PP_GameMode, kEncipheredInt},
    NamedKey{K::TruckLevelID, kPlainInt},
    NamedKey{K::TruckLevelNum, kPlainInt},
    NamedKey{K::TotalPassed, kPlainInt},
    NamedKey{K::PassedLevels, kPlainInt},
    NamedKey{K::TotalFailed, kPlainInt},
    NamedKey{K::TotalCollisions, kPlainInt},
    NamedKey{K::Coins, kPlainInt},
    NamedKey{K::LevelXP, kPlainInt},
    NamedKey{K::FirstRun2, kPlainInt},
    NamedKey{K::TruckID, kPlainInt},
    NamedKey{K::freecar, kPlainInt},
    NamedKey{K::Quality, kPlainInt},
    NamedKey{K::Resolution, kPlainInt},
    NamedKey{K::Loaded, kPlainInt},
    NamedKey{K::AmbientSound, kPlainInt},
    NamedKey{K::Shaft, kPlainInt},
    NamedKey{K::amplifyColor, kPlainInt},
    NamedKey{K::ControlType, kPlainInt},
    NamedKey{K::DragIconPosX, kPlainFloat},
    NamedKey{K::DragIconPosY, kPlainFloat},
    NamedKey{K::StartMenu, kPlainInt},
    NamedKey{K::PlayerName, kPlainString},
    NamedKey{K::PlayerAge, kPlainInt},
    NamedKey{K::PlayerTruck, kPlainInt},
    NamedKey{K::AvatarID, kPlainInt},
    NamedKey{K::damage, kPlainInt},
    NamedKey{K::benzin, kPlainInt},
    NamedKey{K::CarLevelNum, kPlainInt},
    NamedKey{K::BusLevelNum, kPlainInt},
    NamedKey{K::Car0, kPlainInt},
    NamedKey{K::Bus0, kPlainInt},
    NamedKey{K::Sea, kPlainInt},
};

// Word followed by a number.
constexpr std::array kNumberedKeys = {
    NamedKey{K::PP_Stars, kEncipheredInt},         NamedKey{K::Words::TruckMinutes, kPlainFloat},
    NamedKey{K::Words::TruckSeconds, kPlainFloat}, NamedKey{K::Words::Star, kPlainInt},
    NamedKey{K::Words::Truck, kPlainInt},          NamedKey{K::Words::TruckColor, kPlainInt},
    NamedKey{K::Words::Engine, kPlainInt},         NamedKey{K::Words::Speed, kPlainInt},
    NamedKey{K::Words::Brake, kPlainInt},
};

// IsPartKey tries only the kinds listed here, so a new PartKind needs an entry before its keys are
// recognised.
constexpr std::array kPartKinds = {K::PartKind::Exhaust, K::PartKind::Guard, K::PartKind::Horn,
                                   K::PartKind::Roof, K::PartKind::Ring};

// Length of the decimal int at the start of `text` as std::to_string writes
// it, 0 when there is none.
std::size_t LeadingNumber(std::string_view text) {
  // Where the digits begin, past a minus sign if there is one. For "-12ab" this is 1 and the scan
  // stops at 3, the length returned.
  std::size_t digitsAt = !text.empty() && text.front() == '-' ? 1 : 0;
  std::size_t end = digitsAt;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == digitsAt) return 0;
  // Refuses forms std::to_string never writes: "07" has a digit after its leading zero and "-0"
  // has a sign before it. A lone "0" passes.
  if (text[digitsAt] == '0' && (end - digitsAt > 1 || digitsAt == 1)) return 0;
  int value = 0;
  // Catches digits that do not fit an int: "2147483648" is out of range and so counts as no
  // number.
  const auto [stop, error] = std::from_chars(text.data(), text.data() + end, value);
  if (error != std::errc{} || stop != text.data() + end) return 0;
  return end;
}

// LeadingNumber gives 0 for an empty text, which equals its size; without the first test a bare
// "Star" would pass as a numbered key.
bool IsNumber(std::string_view text) { return !text.empty() && LeadingNumber(text) == text.size(); }

// "2HornID" splits into "2", "Horn" and the tail "ID", a fitted part; "2Horn1" has the tail "1",
// an owned part. Any other tail is refused.
bool IsPartKey(std::string_view name) {
  const std::size_t numberLength = LeadingNumber(name);
  if (numberLength == 0) return false;
  const std::string_view rest = name.substr(numberLength);
  for (const K::PartKind kind : kPartKinds) {
    const std::string_view word = K::PartWord(kind);
    if (!rest.starts_with(word)) continue;
    const std::string_view tail = rest.substr(word.size());
    if (tail == K::Words::FittedPartEnd || IsNumber(tail)) return true;
  }
  return false;
}

}  // namespace

std::optional<PrefKeyInfo> FindPrefKey(std::string_view name) {
  for (const NamedKey& key : kFixedKeys) {
    if (name == key.name) return key.info;
  }
  for (const NamedKey& key : kNumberedKeys) {
    // The number test keeps words with a common start apart: "TruckColor2" also starts with
    // "Truck", but "Color2" is no number, so the search goes on to the TruckColor row.
    if (name.starts_with(key.name) && IsNumber(name.substr(key.name.size()))) return key.info;
  }
  // The vehicle identifier is free text, so whatever follows the prefix is accepted, even nothing.
  if (name.starts_with(K::PP_TruckFuelLeft)) return kEncipheredFloat;
  if (IsPartKey(name)) return kPlainInt;
  return std::nullopt;
}

std::string_view PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
  }
  return {};
}

}  // namespace Korvane::Utils
