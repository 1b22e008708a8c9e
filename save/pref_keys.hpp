#pragma once

#include <string>
#include <string_view>

/// Every key text of the preference store, in one place: code anywhere in the
/// game names keys through this header and never writes a key text itself.
/// Numbered keys append the decimal number with no separator ("Truck2"),
/// except the part keys, which put the vehicle number first ("0ExhaustID").
namespace Korvane::Utils::PrefKeys {

/// The fixed words of the numbered keys; build the keys with the functions below.
namespace Words {
inline constexpr std::string_view TruckMinutes = "TruckMinutes";
inline constexpr std::string_view TruckSeconds = "TruckSeconds";
inline constexpr std::string_view Star = "Star";
inline constexpr std::string_view Truck = "Truck";
inline constexpr std::string_view TruckColor = "TruckColor";
inline constexpr std::string_view Engine = "Engine";
inline constexpr std::string_view Speed = "Speed";
inline constexpr std::string_view Brake = "Brake";
/// Ends a fitted-part key after the part word ("2HornID").
inline constexpr std::string_view FittedPartEnd = "ID";
}  // namespace Words

namespace detail {
inline std::string Numbered(std::string_view word, long long number) {
  return std::string(word) + std::to_string(number);
}
}  // namespace detail

// Enciphered keys: these names only ever reach the store through
// PlayerPrefsUtil, which stores them as cipher text.

/// Common start of every enciphered key name.
inline constexpr std::string_view Prefix = "Game_1_0_";
/// int, coin balance of the bus scene and garage wallet, never below 0; absent -1.
inline constexpr std::string_view PP_Coins = "Game_1_0_Coins";
/// int, active level number of the level flow, never below 0; absent -1.
inline constexpr std::string_view PP_ActiveLevel = "Game_1_0_ActiveLevelNum";
/// int, a Game::GameMode value; absent 0 (Levels).
inline constexpr std::string_view PP_GameMode = "Game_1_0_GameMode";
/// Start of the per-level star keys (see LevelStars); int 1..3, absent 0.
inline constexpr std::string_view PP_Stars = "Game_1_0_Stars";
/// Start of the per-vehicle fuel keys (see TruckFuelLeft); float, absent 100.
inline constexpr std::string_view PP_TruckFuelLeft = "Game_1_0_TruckFuelLeft";

/// Enciphered stars of a level number: LevelStars(3) is "Game_1_0_Stars3".
inline std::string LevelStars(int level) { return detail::Numbered(PP_Stars, level); }
/// Enciphered fuel of a vehicle: the identifier text follows directly.
inline std::string TruckFuelLeft(std::string_view vehicleId) {
  return std::string(PP_TruckFuelLeft) + std::string(vehicleId);
}

// Plain keys, progress and statistics.

/// int, 0-based index of the current level (garage and level picker).
inline constexpr std::string_view TruckLevelID = "TruckLevelID";
/// int, count of levels unlocked.
inline constexpr std::string_view TruckLevelNum = "TruckLevelNum";
/// int, levels won.
inline constexpr std::string_view TotalPassed = "TotalPassed";
/// int, new levels unlocked.
inline constexpr std::string_view PassedLevels = "PassedLevels";
/// int, levels failed.
inline constexpr std::string_view TotalFailed = "TotalFailed";
/// int, collisions counted.
inline constexpr std::string_view TotalCollisions = "TotalCollisions";
/// int, the garage and parking coin figure (not the enciphered balance).
inline constexpr std::string_view Coins = "Coins";
/// int, experience points.
inline constexpr std::string_view LevelXP = "LevelXP";

/// float, minutes part of a level's stored time.
inline std::string TruckMinutes(int levelIndex) {
  return detail::Numbered(Words::TruckMinutes, levelIndex);
}
/// float, seconds part of a level's stored time.
inline std::string TruckSeconds(int levelIndex) {
  return detail::Numbered(Words::TruckSeconds, levelIndex);
}
/// int, stars 1..3 of a level index (plain; not the enciphered LevelStars).
inline std::string Star(int levelIndex) { return detail::Numbered(Words::Star, levelIndex); }

// Plain keys, garage.

/// int flag, 3 once first-run set-up has run.
inline constexpr std::string_view FirstRun2 = "FirstRun2";
/// int, current vehicle index.
inline constexpr std::string_view TruckID = "TruckID";
/// int, 1 once the free-vehicle offer was taken.
inline constexpr std::string_view freecar = "freecar";

/// int flag, 3 = vehicle owned.
inline std::string Truck(int vehicleIndex) { return detail::Numbered(Words::Truck, vehicleIndex); }
/// int, chosen palette index of a vehicle.
inline std::string TruckColor(int vehicleIndex) {
  return detail::Numbered(Words::TruckColor, vehicleIndex);
}
/// int, upgrade levels of a vehicle (index into its tuning tables).
inline std::string Engine(int vehicleIndex) {
  return detail::Numbered(Words::Engine, vehicleIndex);
}
inline std::string Speed(int vehicleIndex) { return detail::Numbered(Words::Speed, vehicleIndex); }
inline std::string Brake(int vehicleIndex) { return detail::Numbered(Words::Brake, vehicleIndex); }

/// The kinds of fittable part; the text is the word of the part keys.
enum class PartKind { Exhaust, Guard, Horn, Roof, Ring };

/// Word of a part kind in its keys ("Horn").
constexpr std::string_view PartWord(PartKind kind) {
  switch (kind) {
    case PartKind::Exhaust:
      return "Exhaust";
    case PartKind::Guard:
      return "Guard";
    case PartKind::Horn:
      return "Horn";
    case PartKind::Roof:
      return "Roof";
    case PartKind::Ring:
      return "Ring";
  }
  return {};
}

/// int, fitted part id of a kind, vehicle number first: FittedPart(2, Horn) is "2HornID".
inline std::string FittedPart(int vehicleNumber, PartKind kind) {
  // Appended in place: g++ 12 at -O3 warns falsely (-Wrestrict) on chained temporaries.
  std::string key = std::to_string(vehicleNumber);
  key += PartWord(kind);
  key += Words::FittedPartEnd;
  return key;
}
/// int flag, 3 = part owned: OwnedPart(2, Horn, 1) is "2Horn1".
inline std::string OwnedPart(int vehicleNumber, PartKind kind, int partId) {
  std::string key = std::to_string(vehicleNumber);
  key += PartWord(kind);
  key += std::to_string(partId);
  return key;
}

// Plain keys, settings, controls and map.

/// int, quality-level index of the settings list.
inline constexpr std::string_view Quality = "Quality";
/// int, resolution choice index.
inline constexpr std::string_view Resolution = "Resolution";
/// int, 3 or 7: the chase camera's reload toggle.
inline constexpr std::string_view Loaded = "Loaded";
/// int flag, 3 = ambient sound on.
inline constexpr std::string_view AmbientSound = "AmbientSound";
/// int flag, 3 = light-shaft effect on.
inline constexpr std::string_view Shaft = "Shaft";
/// int flag, 3 = camera bloom effect on.
inline constexpr std::string_view amplifyColor = "amplifyColor";
/// int, 0 = steering wheel, 1 = arrow buttons, 3 = tilt.
inline constexpr std::string_view ControlType = "ControlType";
/// float, saved anchored position of the draggable map icon.
inline constexpr std::string_view DragIconPosX = "DragIconPosX";
inline constexpr std::string_view DragIconPosY = "DragIconPosY";

// Plain keys, player profile.

/// int flag, 3 once the profile form was sent or skipped.
inline constexpr std::string_view StartMenu = "StartMenu";
/// string, the entered name.
inline constexpr std::string_view PlayerName = "PlayerName";
/// int, the entered age.
inline constexpr std::string_view PlayerAge = "PlayerAge";
/// int, the truck chosen in the form.
inline constexpr std::string_view PlayerTruck = "PlayerTruck";
/// int, 0 = own picture, else index of a built-in avatar.
inline constexpr std::string_view AvatarID = "AvatarID";

// Plain keys, advert rewards.

/// int, 1 once a free repair was claimed.
inline constexpr std::string_view damage = "damage";
/// int, 1 once a free refuel was claimed.
inline constexpr std::string_view benzin = "benzin";

// Plain keys written once at first run and read by nothing yet (ints).

inline constexpr std::string_view CarLevelNum = "CarLevelNum";
inline constexpr std::string_view BusLevelNum = "BusLevelNum";
inline constexpr std::string_view Car0 = "Car0";
inline constexpr std::string_view Bus0 = "Bus0";
inline constexpr std::string_view Sea = "Sea";

}  // namespace Korvane::Utils::PrefKeys
