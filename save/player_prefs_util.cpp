/*
 * Keeps integers, floats and strings in the preference store as cipher text. The setters all end
 * in SetStringEncrypted, which enciphers key and value separately; the getters all end in
 * GetDecryptedValue, which finds an entry by enciphering the plain key again. That lookup works
 * only while the same key gives the same cipher text, so entries written under other key material
 * are not found. Numbers travel as text, and the typed getters parse it back or return the
 * caller's default.
 */
#include "save/player_prefs_util.hpp"

#include <algorithm>
#include <variant>

#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/text/number_format.hpp"
#include "save/string_cipher_util.hpp"

namespace Korvane::Utils {
namespace {

// SetCoins and SetActiveLevel clamp at 0, so -1 cannot be confused with a value they stored.
constexpr int kNeverSet = -1;
constexpr float kFullTank = 100.0f;
constexpr int kNoStars = 0;

std::string EncryptedKey(std::string_view key) {
  // The result is dereferenced unchecked: this relies on Encrypt giving a text for every non-null
  // input.
  return *StringCipherUtil::Instance().Encrypt(std::string(key));
}

void LogUnreadable(std::string_view key, std::string_view why) {
  engine::Debug::LogError("PlayerPrefsUtil: the stored value of \"" + std::string(key) + "\" " +
                          std::string(why) + "; the default is used");
}

}  // namespace

void PlayerPrefsUtil::SetStringEncrypted(std::string_view key,
                                         const std::optional<std::string>& value) {
  const std::string storeKey = EncryptedKey(key);
  const std::optional<std::string> storeValue = StringCipherUtil::Instance().Encrypt(value);
  // A null value still leaves an entry under the key, so later reads take the stored path and not
  // the absent-key default.
  engine::PlayerPrefs::SetString(storeKey, storeValue.value_or(""));
}

std::optional<std::string> PlayerPrefsUtil::GetStringEncrypted(
    std::string_view key, const std::optional<std::string>& defaultValue) {
  return GetDecryptedValue(key, defaultValue);
}

void PlayerPrefsUtil::SetIntEncrypted(std::string_view key, int value) {
  SetStringEncrypted(key, engine::NumberFormat::Int(value));
}

int PlayerPrefsUtil::GetIntEncrypted(std::string_view key, int defaultValue) {
  const std::optional<std::string> text =
      GetDecryptedValue(key, engine::NumberFormat::Int(defaultValue));
  // Only a stored entry that deciphers to null ends here; an absent key yields the default's own
  // text, which is parsed back below.
  if (!text) return defaultValue;
  return engine::NumberFormat::ParseInt(*text).value_or(defaultValue);
}

void PlayerPrefsUtil::SetFloatEncrypted(std::string_view key, float value) {
  SetStringEncrypted(key, engine::NumberFormat::General(value));
}

float PlayerPrefsUtil::GetFloatEncrypted(std::string_view key, float defaultValue) {
  const std::optional<std::string> text =
      GetDecryptedValue(key, engine::NumberFormat::General(defaultValue));
  if (!text) return defaultValue;
  return engine::NumberFormat::ParseFloat(*text).value_or(defaultValue);
}

std::optional<std::string> PlayerPrefsUtil::GetDecryptedValue(
    std::string_view key, const std::optional<std::string>& defaultValue) {
  const std::optional<engine::PrefValue> stored =
      engine::PlayerPrefs::Store().Get(EncryptedKey(key));
  // An absent key gives the default itself: enciphering it only to decipher
  // it again would cost two key derivations and change nothing.
  if (!stored) return defaultValue;
  const auto* cipherText = std::get_if<std::string>(&*stored);
  if (cipherText == nullptr) {
    LogUnreadable(key, "is not a text entry");
    return defaultValue;
  }
  // Only CipherError becomes the default; other exceptions reach the caller. The unreadable entry
  // stays in the store until the key is written again.
  try {
    return StringCipherUtil::Instance().Decrypt(*cipherText);
  } catch (const CipherError&) {
    LogUnreadable(key, "does not decipher");
    return defaultValue;
  }
}

// The plain-named twins share entries with the enciphered ones: what SetInt stores,
// GetIntEncrypted reads.
int PlayerPrefsUtil::GetInt(std::string_view key, int defaultValue) {
  return GetIntEncrypted(key, defaultValue);
}
float PlayerPrefsUtil::GetFloat(std::string_view key, float defaultValue) {
  return GetFloatEncrypted(key, defaultValue);
}
std::optional<std::string> PlayerPrefsUtil::GetString(
    std::string_view key, const std::optional<std::string>& defaultValue) {
  return GetStringEncrypted(key, defaultValue);
}
void PlayerPrefsUtil::SetInt(std::string_view key, int value) { SetIntEncrypted(key, value); }
void PlayerPrefsUtil::SetFloat(std::string_view key, float value) { SetFloatEncrypted(key, value); }
void PlayerPrefsUtil::SetString(std::string_view key, const std::optional<std::string>& value) {
  SetStringEncrypted(key, value);
}

int PlayerPrefsUtil::ActiveLevel() { return GetIntEncrypted(PP_ActiveLevel, kNeverSet); }
void PlayerPrefsUtil::SetActiveLevel(int value) {
  SetIntEncrypted(PP_ActiveLevel, std::max(0, value));
}

int PlayerPrefsUtil::Coins() { return GetIntEncrypted(PP_Coins, kNeverSet); }
void PlayerPrefsUtil::SetCoins(int value) { SetIntEncrypted(PP_Coins, std::max(0, value)); }

Game::GameMode PlayerPrefsUtil::GameMode() {
  // The stored number is not checked against the enumerators. A stored 7 comes back as a GameMode
  // holding 7, so callers that switch on the mode must expect values without a name.
  return static_cast<Game::GameMode>(
      GetIntEncrypted(PP_GameMode, static_cast<int>(Game::GameMode::Levels)));
}
void PlayerPrefsUtil::SetGameMode(Game::GameMode mode) {
  SetIntEncrypted(PP_GameMode, static_cast<int>(mode));
}

float PlayerPrefsUtil::GetTruckFuelLeft(std::string_view vehicleId) {
  return GetFloatEncrypted(PrefKeys::TruckFuelLeft(vehicleId), kFullTank);
}
void PlayerPrefsUtil::SetTruckFuelLeft(std::string_view vehicleId, float fuel) {
  SetFloatEncrypted(PrefKeys::TruckFuelLeft(vehicleId), fuel);
}

int PlayerPrefsUtil::GetLevelStars(int level) {
  return GetIntEncrypted(PrefKeys::LevelStars(level), kNoStars);
}
// Stored as passed: unlike coins and active level, nothing is clamped here, so keeping to the star
// range is up to the caller.
void PlayerPrefsUtil::SetLevelStars(int level, int stars) {
  SetIntEncrypted(PrefKeys::LevelStars(level), stars);
}

}  // namespace Korvane::Utils
