#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "save/game_mode.hpp"
#include "save/pref_keys.hpp"

namespace Korvane::Utils {

/// Typed, enciphered access to the preference store (engine::PlayerPrefs) for
/// the values the economy and progress depend on. Both the key name and the
/// value's text are enciphered with StringCipherUtil::Instance(); the store
/// holds one string entry per key. A stored value that does not decipher, or
/// that is not a string entry, reads as the caller's default and logs one
/// error naming the plain key. Main thread only.
class PlayerPrefsUtil {
 public:
  PlayerPrefsUtil() = delete;

  static constexpr std::string_view Prefix = PrefKeys::Prefix;
  /// The plain level-index key; it never passes through this class.
  static constexpr std::string_view OldTruckLevelID = PrefKeys::TruckLevelID;
  static constexpr std::string_view PP_ActiveLevel = PrefKeys::PP_ActiveLevel;
  static constexpr std::string_view PP_Coins = PrefKeys::PP_Coins;
  static constexpr std::string_view PP_GameMode = PrefKeys::PP_GameMode;
  static constexpr std::string_view PP_TruckFuelLeft = PrefKeys::PP_TruckFuelLeft;
  static constexpr std::string_view PP_Stars = PrefKeys::PP_Stars;

  /// Stores the cipher text of `value` under the cipher text of `key`. A null
  /// value is stored as an empty text, which reads back as null.
  static void SetStringEncrypted(std::string_view key, const std::optional<std::string>& value);
  /// The deciphered text stored under `key`, or `defaultValue` when absent.
  [[nodiscard]] static std::optional<std::string> GetStringEncrypted(
      std::string_view key, const std::optional<std::string>& defaultValue);
  /// Stores the decimal text of `value`.
  static void SetIntEncrypted(std::string_view key, int value);
  /// The stored text as a 32-bit integer; `defaultValue` when absent or when
  /// the text does not parse.
  [[nodiscard]] static int GetIntEncrypted(std::string_view key, int defaultValue);
  /// Stores the general text of `value` (at most 7 significant digits, the
  /// current culture's decimal separator).
  static void SetFloatEncrypted(std::string_view key, float value);
  /// The stored text parsed with the current culture; `defaultValue` when
  /// absent or when the text does not parse.
  [[nodiscard]] static float GetFloatEncrypted(std::string_view key, float defaultValue);
  /// The one read path: the deciphered stored text, or `defaultValue` when the
  /// key is absent, is not a string entry or does not decipher (logged).
  [[nodiscard]] static std::optional<std::string> GetDecryptedValue(
      std::string_view key, const std::optional<std::string>& defaultValue);

  // Plain-named twins of the operations above; they encipher just the same.
  [[nodiscard]] static int GetInt(std::string_view key, int defaultValue);
  [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue);
  [[nodiscard]] static std::optional<std::string> GetString(
      std::string_view key, const std::optional<std::string>& defaultValue);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, const std::optional<std::string>& value);

  /// Active level number of the level flow; -1 when never stored.
  [[nodiscard]] static int ActiveLevel();
  /// Stores max(0, value).
  static void SetActiveLevel(int value);
  /// Coin balance; -1 when never stored.
  [[nodiscard]] static int Coins();
  /// Stores max(0, value).
  static void SetCoins(int value);
  /// Stored game mode; Levels when never stored. Any stored integer is
  /// returned as it is, as it was written.
  [[nodiscard]] static Game::GameMode GameMode();
  /// Stores the mode's integer value.
  static void SetGameMode(Game::GameMode mode);
  /// Fuel left of a vehicle; 100 when never stored.
  [[nodiscard]] static float GetTruckFuelLeft(std::string_view vehicleId);
  static void SetTruckFuelLeft(std::string_view vehicleId, float fuel);
  /// Stars of a level number; 0 when never stored.
  [[nodiscard]] static int GetLevelStars(int level);
  static void SetLevelStars(int level, int stars);
};

}  // namespace Korvane::Utils
