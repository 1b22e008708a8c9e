/*
 * Saves through PlayerPrefsUtil into a real store file, then examines the file from outside: first
 * its text cells, then its raw bytes, then through a second store that reads it back. The expected
 * cells can be computed because the shared cipher gives the same text for the same input.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/player_prefs_util.hpp"
#include "save/string_cipher_util.hpp"
#include "tests/save/raw_save.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Korvane::Utils::PlayerPrefsUtil;
using Korvane::Utils::StringCipherUtil;

TEST(EncryptedOnDiskTest, SavedFileHoldsOnlyCipherTextOfEncipheredEntries) {
  testing_support::TempFolder folder("save-disk");
  const std::filesystem::path file = folder / engine::kPrefsFileName;
  {
    // The block ends the first store and its binding, so the file is read with no store open on it
    // and the later values come from disk.
    engine::PreferenceStore store(file);
    const engine::PlayerPrefsBinding bound(store);
    PlayerPrefsUtil::SetCoins(73519);
    PlayerPrefsUtil::SetLevelStars(3, 2);
    PlayerPrefsUtil::SetTruckFuelLeft("veh42", 61.25f);
    ASSERT_TRUE(store.Save());
  }

  const std::vector<std::string> cells = save_tests::AllTextCells(file);
  const StringCipherUtil& cipher = StringCipherUtil::Instance();
  for (const char* key : {"Game_1_0_Coins", "Game_1_0_Stars3", "Game_1_0_TruckFuelLeftveh42"}) {
    SCOPED_TRACE(key);
    EXPECT_NE(std::find(cells.begin(), cells.end(), *cipher.Encrypt(key)), cells.end());
  }
  EXPECT_NE(std::find(cells.begin(), cells.end(), *cipher.Encrypt("73519")), cells.end());
  for (const std::string& cell : cells) {
    // Parts of the keys as well as values, since a key left readable would tell what an entry
    // holds.
    for (const char* plain : {"Game_1_0", "Coins", "Stars", "veh42", "73519", "61.25"}) {
      EXPECT_EQ(cell.find(plain), std::string::npos) << plain << " in " << cell;
    }
  }
  // Nor anywhere in the file's bytes (free pages, journal left-overs).
  const std::string bytes = testing_support::ReadFileBytes(file);
  for (const char* plain : {"Game_1_0", "veh42", "73519", "61.25"}) {
    EXPECT_EQ(bytes.find(plain), std::string::npos) << plain;
  }

  engine::PreferenceStore reopened(file);
  const engine::PlayerPrefsBinding bound(reopened);
  EXPECT_EQ(PlayerPrefsUtil::Coins(), 73519);
  EXPECT_EQ(PlayerPrefsUtil::GetLevelStars(3), 2);
  EXPECT_EQ(PlayerPrefsUtil::GetTruckFuelLeft("veh42"), 61.25f);
}

}  // namespace
