/*
 * Pins down how typed game values become enciphered text entries in the preference store and come
 * back. Tests write through PlayerPrefsUtil, look at the store beneath it for the entry count, key
 * and text, and read back through the getters. Damaged or unparsable entries are planted to tell
 * two fallbacks apart: text that deciphers but is no number gives the default silently, while an
 * entry that cannot be deciphered also logs an error.
 */
#include "save/player_prefs_util.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text/number_format.hpp"
#include "tests/save/prefs_fixture.hpp"

namespace {

using Korvane::Game::GameMode;
using Korvane::Utils::PlayerPrefsUtil;
using save_tests::PrefsTest;

using PlayerPrefsUtilTest = PrefsTest;

TEST_F(PlayerPrefsUtilTest, EmptyStoreReadsEveryTypedDefault) {
  EXPECT_EQ(PlayerPrefsUtil::Coins(), -1);
  EXPECT_EQ(PlayerPrefsUtil::ActiveLevel(), -1);
  EXPECT_EQ(PlayerPrefsUtil::GameMode(), GameMode::Levels);
  for (const int level : {0, 3, 250}) EXPECT_EQ(PlayerPrefsUtil::GetLevelStars(level), 0);
  for (const char* vehicle : {"", "0", "bus_1"}) {
    EXPECT_EQ(PlayerPrefsUtil::GetTruckFuelLeft(vehicle), 100.0f);
  }
  // Reading a default must not write it, or an untouched store would fill up with entries.
  EXPECT_TRUE(store.Entries().empty());
}

// One write through a typed setter, with the getter's result and the text expected under the key.
// The mode is read as an int so that one column fits the whole table.
struct WriteRule {
  const char* name;
  std::function<void()> write;
  std::function<int()> read;
  int expected;
  const char* key;
  const char* storedText;
};

TEST_F(PlayerPrefsUtilTest, TypedPropertiesApplyTheirWriteRules) {
  // Coins and level clamp at 0, so -1 stays free to mean that nothing was saved. Mode and stars
  // are stored as given: mode 7 and -2 stars come back unchanged.
  const std::vector<WriteRule> rules = {
      {"negative coins clamp", [] { PlayerPrefsUtil::SetCoins(-5); },
       [] { return PlayerPrefsUtil::Coins(); }, 0, "Game_1_0_Coins", "0"},
      {"coins", [] { PlayerPrefsUtil::SetCoins(1500); }, [] { return PlayerPrefsUtil::Coins(); },
       1500, "Game_1_0_Coins", "1500"},
      {"negative level clamps", [] { PlayerPrefsUtil::SetActiveLevel(-3); },
       [] { return PlayerPrefsUtil::ActiveLevel(); }, 0, "Game_1_0_ActiveLevelNum", "0"},
      {"level", [] { PlayerPrefsUtil::SetActiveLevel(12); },
       [] { return PlayerPrefsUtil::ActiveLevel(); }, 12, "Game_1_0_ActiveLevelNum", "12"},
      {"free ride", [] { PlayerPrefsUtil::SetGameMode(GameMode::FreeRide); },
       [] { return static_cast<int>(PlayerPrefsUtil::GameMode()); }, 2, "Game_1_0_GameMode", "2"},
      {"mode out of range is kept", [] { PlayerPrefsUtil::SetGameMode(static_cast<GameMode>(7)); },
       [] { return static_cast<int>(PlayerPrefsUtil::GameMode()); }, 7, "Game_1_0_GameMode", "7"},
      {"stars unclamped", [] { PlayerPrefsUtil::SetLevelStars(3, -2); },
       [] { return PlayerPrefsUtil::GetLevelStars(3); }, -2, "Game_1_0_Stars3", "-2"},
  };
  for (const WriteRule& rule : rules) {
    SCOPED_TRACE(rule.name);
    // Several rules share a key, so without this a later case could pass on an earlier entry, and
    // the count of 1 would not hold.
    store.DeleteAll();
    rule.write();
    EXPECT_EQ(rule.read(), rule.expected);
    EXPECT_EQ(StoredText(rule.key), rule.storedText);
    EXPECT_EQ(store.Entries().size(), 1u);
  }
}

TEST_F(PlayerPrefsUtilTest, LevelStarsAreOneEntryEncipheredInKeyAndValue) {
  PlayerPrefsUtil::SetLevelStars(3, 2);
  ASSERT_EQ(store.Entries().size(), 1u);
  const auto& [key, value] = *store.Entries().begin();
  EXPECT_EQ(key, StoreKey("Game_1_0_Stars3"));
  EXPECT_EQ(value, engine::PrefValue(*Korvane::Utils::StringCipherUtil::Instance().Encrypt("2")));
  EXPECT_EQ(PlayerPrefsUtil::GetLevelStars(3), 2);
  EXPECT_EQ(PlayerPrefsUtil::GetLevelStars(4), 0);
}

TEST_F(PlayerPrefsUtilTest, WritingAKeyAgainOverwritesItsOneEntry) {
  PlayerPrefsUtil::SetIntEncrypted("Game_1_0_Coins", 10);
  PlayerPrefsUtil::SetIntEncrypted("Game_1_0_Coins", 20);
  EXPECT_EQ(store.Entries().size(), 1u);
  EXPECT_EQ(PlayerPrefsUtil::Coins(), 20);
}

TEST_F(PlayerPrefsUtilTest, StringDefaultsOfAnAbsentKey) {
  // The default comes back unchanged, and null and the empty string stay distinct results. Both
  // getters have one signature, so a single loop covers them.
  for (const auto get : {&PlayerPrefsUtil::GetString, &PlayerPrefsUtil::GetStringEncrypted}) {
    EXPECT_EQ(get("absent", std::nullopt), std::nullopt);
    EXPECT_EQ(get("absent", ""), "");
    EXPECT_EQ(get("absent", "fallback"), "fallback");
  }
}

TEST_F(PlayerPrefsUtilTest, NullValueIsStoredAndReadsBackAsNull) {
  PlayerPrefsUtil::SetStringEncrypted("PlayerNote", std::nullopt);
  EXPECT_EQ(store.Entries().size(), 1u);
  // A stored null is an entry, so the text getter returns it instead of the fallback; it is no
  // number, so the int getter gives its default 4.
  EXPECT_EQ(PlayerPrefsUtil::GetStringEncrypted("PlayerNote", "fallback"), std::nullopt);
  EXPECT_EQ(PlayerPrefsUtil::GetIntEncrypted("PlayerNote", 4), 4);
}

TEST_F(PlayerPrefsUtilTest, PlainNamedAliasesEncipherToo) {
  PlayerPrefsUtil::SetInt("a", 7);
  PlayerPrefsUtil::SetFloat("b", 2.5f);
  PlayerPrefsUtil::SetString("c", "text");
  EXPECT_EQ(PlayerPrefsUtil::GetIntEncrypted("a", 0), 7);
  EXPECT_EQ(PlayerPrefsUtil::GetFloatEncrypted("b", 0.0f), 2.5f);
  EXPECT_EQ(PlayerPrefsUtil::GetStringEncrypted("c", std::nullopt), "text");
  EXPECT_EQ(PlayerPrefsUtil::GetInt("a", 0), 7);
  EXPECT_EQ(PlayerPrefsUtil::GetFloat("b", 0.0f), 2.5f);
  EXPECT_EQ(PlayerPrefsUtil::GetString("c", std::nullopt), "text");
  // The store knows these entries by their enciphered names, so the plain ones find nothing.
  for (const char* name : {"a", "b", "c"}) EXPECT_FALSE(store.HasKey(name));
  EXPECT_EQ(store.Entries().size(), 3u);
}

struct TextCase {
  const char* name;
  std::string stored;
  int asInt;
  float asFloat;
};

TEST_F(PlayerPrefsUtilTest, StoredTextsParseAsTheRequestedNumberOrGiveTheDefault) {
  // 2147483648 is one more than a 32-bit int can hold, so the int getter gives -1, yet as 2 to the
  // 31st it is an exact float. "2.5" and "1E+07" likewise read as floats but not as ints, while
  // padding spaces are accepted by both.
  const std::vector<TextCase> cases = {
      {"integer", "42", 42, 42.0f},    {"negative", "-12", -12, -12.0f},
      {"padded", " 8 ", 8, 8.0f},      {"float text", "2.5", -1, 2.5f},
      {"exponent", "1E+07", -1, 1e7f}, {"over int range", "2147483648", -1, 2147483648.0f},
      {"words", "many", -1, -1.0f},    {"empty", "", -1, -1.0f},
  };
  for (const TextCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    PlayerPrefsUtil::SetStringEncrypted("value", testCase.stored);
    EXPECT_EQ(PlayerPrefsUtil::GetIntEncrypted("value", -1), testCase.asInt);
    EXPECT_EQ(PlayerPrefsUtil::GetFloatEncrypted("value", -1.0f), testCase.asFloat);
  }
  EXPECT_TRUE(log.entries().empty());
}

struct FloatCase {
  const char* name;
  float value;
  const char* text;
  float readBack;
};

TEST_F(PlayerPrefsUtilTest, FloatsAreStoredInTheGeneralFormOfAtMostSevenDigits) {
  // Seven digits can lose precision, so the value read back has its own column: one third is
  // stored as 0.3333333 and 12345.678 as 12345.68, and each reads back as a slightly different
  // float.
  const std::vector<FloatCase> cases = {
      {"tenth", 0.1f, "0.1", 0.1f},
      {"third", 1.0f / 3.0f, "0.3333333", 0.3333333f},
      {"whole", 75.0f, "75", 75.0f},
      {"large", 1e7f, "1E+07", 1e7f},
      {"eight digits round", 12345.678f, "12345.68", 12345.68f},
  };
  for (const FloatCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    PlayerPrefsUtil::SetTruckFuelLeft("bus_1", testCase.value);
    EXPECT_EQ(StoredText("Game_1_0_TruckFuelLeftbus_1"), testCase.text);
    EXPECT_EQ(PlayerPrefsUtil::GetTruckFuelLeft("bus_1"), testCase.readBack);
  }
}

TEST_F(PlayerPrefsUtilTest, FloatsUseTheCurrentCultureBothWays) {
  const engine::Culture previous = engine::NumberFormat::CurrentCulture();
  engine::NumberFormat::SetCurrentCulture(engine::Culture::Turkish());
  PlayerPrefsUtil::SetFloatEncrypted("fuel", 12.5f);
  const std::optional<std::string> text = StoredText("fuel");
  // Has to run before the culture is put back, since "12,5" must be parsed with the decimal comma
  // it was written with.
  const float readBack = PlayerPrefsUtil::GetFloatEncrypted("fuel", 0.0f);
  engine::NumberFormat::SetCurrentCulture(previous);

  EXPECT_EQ(text, "12,5");
  EXPECT_EQ(readBack, 12.5f);
}

struct DamagedEntry {
  const char* name;
  // Receives the key as the store holds it, already enciphered, and overwrites the raw entry
  // beneath PlayerPrefsUtil.
  std::function<void(engine::PreferenceStore&, const std::string& key)> damage;
  const char* why;
};

TEST_F(PlayerPrefsUtilTest, UndecipherableEntryGivesTheDefaultAndOneErrorNamingTheKey) {
  const std::vector<DamagedEntry> damages = {
      {"edited by hand", [](auto& s, const auto& k) { s.SetString(k, "00-11-22"); },
       "does not decipher"},
      {"not hexadecimal", [](auto& s, const auto& k) { s.SetString(k, "lots of coins"); },
       "does not decipher"},
      {"other key material",
       [](auto& s, const auto& k) {
         // Well-formed ciphertext, but made with the pass phrase "Other", so the shared defaults
         // do not decipher it.
         s.SetString(k, *Korvane::Utils::StringCipherUtil::Instance().Encrypt("99999", "Other",
                                                                              std::nullopt));
       },
       "does not decipher"},
      {"int entry", [](auto& s, const auto& k) { s.SetInt(k, 99999); }, "is not a text entry"},
  };
  for (const DamagedEntry& damaged : damages) {
    SCOPED_TRACE(damaged.name);
    log.Clear();
    damaged.damage(store, StoreKey("Game_1_0_Coins"));
    EXPECT_EQ(PlayerPrefsUtil::Coins(), -1);
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Game_1_0_Coins\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(damaged.why), std::string::npos) << errors[0];
    // The message names the readable key but not the value, which two of the cases hold as 99999.
    EXPECT_EQ(errors[0].find("99999"), std::string::npos) << errors[0];
    EXPECT_EQ(log.entries().size(), 1u);
  }
}

TEST_F(PlayerPrefsUtilTest, ClearedStoreReadsFirstRunDefaultsAgain) {
  PlayerPrefsUtil::SetCoins(300);
  PlayerPrefsUtil::SetActiveLevel(4);
  PlayerPrefsUtil::SetGameMode(GameMode::Infinite);
  engine::PlayerPrefs::DeleteAll();
  EXPECT_EQ(PlayerPrefsUtil::Coins(), -1);
  EXPECT_EQ(PlayerPrefsUtil::ActiveLevel(), -1);
  EXPECT_EQ(PlayerPrefsUtil::GameMode(), GameMode::Levels);
}

TEST_F(PlayerPrefsUtilTest, EncipheredCoinsAndPlainCoinsAreSeparateEntries) {
  // Goes past the cipher to the raw name, which differs from the enciphered key that SetCoins
  // writes.
  engine::PlayerPrefs::SetInt("Coins", 80);
  PlayerPrefsUtil::SetCoins(500);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 80);
  EXPECT_EQ(PlayerPrefsUtil::Coins(), 500);
}

}  // namespace
