#pragma once

#include <optional>
#include <string_view>

namespace Korvane::Utils {

/// The value type of a preference entry. Enciphered entries are stored as
/// text; their type is that of the text's content.
enum class PrefType { Int, Float, String };

/// What the key catalogue says about one key name.
struct PrefKeyInfo {
  PrefType type;
  /// True for names that only reach the store through PlayerPrefsUtil.
  bool enciphered;
  bool operator==(const PrefKeyInfo&) const = default;
};

/// Looks a key name up in the catalogue (PrefKeys), numbered forms included:
/// "Star12", "2HornID", "Game_1_0_Stars3", "Game_1_0_TruckFuelLeft" + any
/// vehicle identifier. Numbers must be written as the game writes them (no
/// sign other than "-", no leading zeros). nullopt for names it does not list,
/// such as a garage wallet key configured in a scene.
[[nodiscard]] std::optional<PrefKeyInfo> FindPrefKey(std::string_view name);

/// "int", "float" or "string".
[[nodiscard]] std::string_view PrefTypeName(PrefType type);

}  // namespace Korvane::Utils
