#pragma once

#include <gtest/gtest.h>

#include "platform/core/debug_log.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/string_cipher_util.hpp"

namespace save_tests {

/// A fresh in-memory store bound to PlayerPrefs for each test, with a log capture.
class PrefsTest : public ::testing::Test {
 protected:
  /// The store key of a plain key name.
  static std::string StoreKey(std::string_view name) {
    return *Korvane::Utils::StringCipherUtil::Instance().Encrypt(std::string(name));
  }
  /// The deciphered stored text of a plain key name.
  std::optional<std::string> StoredText(std::string_view name) const {
    return Korvane::Utils::StringCipherUtil::Instance().Decrypt(store.GetString(StoreKey(name)));
  }

  const engine::QuietConsole quiet;  // the capture sees every line
  engine::LogCapture log;
  engine::PreferenceStore store;
  engine::PlayerPrefsBinding binding{store};
};

}  // namespace save_tests
