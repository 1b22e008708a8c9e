/*
 * Wipes the stored preferences on awake if the switch is set.
 */
#include "ui/startup.hpp"

#include "platform/prefs/preference_store.hpp"

namespace Korvane::UI {

void Startup::Awake() {
  if (!clearPlayerPrefs) return;
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::Save();
}

}  // namespace Korvane::UI
