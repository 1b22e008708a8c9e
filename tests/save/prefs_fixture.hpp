#pragma once

#include <gtest/gtest.h>

#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/string_cipher_util.hpp"

namespace save_tests {

/// A fresh in-memory store bound to PlayerPrefs for each test, with a log capture.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetConsoleEnabled(false);  // the capture sees every line
    engine::PlayerPrefs::Bind(&store);
  }
  void TearDown() override {
    engine::PlayerPrefs::Bind(nullptr);
    engine::Debug::SetConsoleEnabled(true);
  }

  /// The store key of a plain key name.
  static std::string StoreKey(std::string_view name) {
    return *Korvane::Utils::StringCipherUtil::Instance().Encrypt(std::string(name));
  }
  /// The deciphered stored text of a plain key name.
  std::optional<std::string> StoredText(std::string_view name) const {
    return Korvane::Utils::StringCipherUtil::Instance().Decrypt(store.GetString(StoreKey(name)));
  }

  engine::LogCapture log;
  engine::PreferenceStore store;
};

}  // namespace save_tests
