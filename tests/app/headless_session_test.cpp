/*
 * Checks that a headless session has a preference store and folder of its own and takes both away
 * when it ends.
 */
#include "app/headless_session.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/prefs/preference_store.hpp"

namespace {

TEST(HeadlessSessionTest, ASessionOfItsOwnSavesInAFolderRemovedWithIt) {
  std::filesystem::path file;
  {
    busdrive::HeadlessSession session;
    file = session.prefs().file();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(&engine::PlayerPrefs::Store(), &session.prefs());
    engine::PlayerPrefs::SetInt("Coins", 7);
    session.Quit();
    // A second store opened on the file shows that the 7 reached the disk.
    EXPECT_EQ(engine::PreferenceStore(file).GetInt("Coins"), 7);
  }
  EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
  EXPECT_EQ(engine::PlayerPrefs::Bind(nullptr), nullptr);  // unbound with the session
}

}  // namespace
