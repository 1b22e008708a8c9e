/*
 * Forwards preference calls to one process-wide store: the bound one, or an in-memory fallback
 * while none is bound. The store is looked up on each call, so a new binding counts from the next
 * call on.
 */
#include "platform/prefs/preference_store.hpp"

#include <utility>

namespace engine {
namespace {

PreferenceStore*& BoundStore() {
  static PreferenceStore* bound = nullptr;
  return bound;
}

}  // namespace

PreferenceStore& PlayerPrefs::Store() {
  // Values set in the fallback stay there; binding a store does not carry them over.
  if (PreferenceStore* bound = BoundStore()) return *bound;
  static PreferenceStore inMemory;  // answers until the game binds its store
  return inMemory;
}

// Returns the store bound before, so that PlayerPrefsBinding can put it back; nullptr brings back
// the fallback. Only the pointer is kept, so the store must outlive its binding.
PreferenceStore* PlayerPrefs::Bind(PreferenceStore* store) {
  return std::exchange(BoundStore(), store);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Store().SetString(key, value);
}
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
SaveResult PlayerPrefs::Save() { return Store().Save(); }

}  // namespace engine
