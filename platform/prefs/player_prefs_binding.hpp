#pragma once

#include "platform/prefs/preference_store.hpp"

namespace engine {

/// Binds a store to PlayerPrefs while it lives, then binds back the store
/// bound before. Declare it after the store, so it unbinds first.
class PlayerPrefsBinding {
 public:
  explicit PlayerPrefsBinding(PreferenceStore& store) : previous_(PlayerPrefs::Bind(&store)) {}
  ~PlayerPrefsBinding() { PlayerPrefs::Bind(previous_); }
  PlayerPrefsBinding(const PlayerPrefsBinding&) = delete;
  PlayerPrefsBinding& operator=(const PlayerPrefsBinding&) = delete;

 private:
  PreferenceStore* previous_;
};

}  // namespace engine
