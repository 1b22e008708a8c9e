/*
 * Fills the level list from stored progress and turns a pick into a scene reload. Start reads the
 * unlocked count into temp, which SelectLevel tests the pick against; the pick waits in tempID
 * until SelectLevelNow stores it. SelectLevel therefore needs Start to have run: while temp is 0,
 * level 0 counts as locked.
 */
#include "game/parking_level_select.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "game/parking_manager.hpp"
#include "game/parking_pause_menu.hpp"
#include "game/parking_records.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "save/pref_keys.hpp"

namespace {

using engine::PlayerPrefs;
namespace PrefKeys = Korvane::Utils::PrefKeys;

// Null when the index is past the end, which lets lists of unequal length be walked with one
// index. The pointer is into the list and lasts only while the list is not resized.
template <class T>
const engine::Ref<T>* At(const std::vector<engine::Ref<T>>& list, std::size_t index) {
  return index < list.size() ? &list[index] : nullptr;
}

void ShowAt(const std::vector<engine::Ref<engine::GameObject>>& list, std::size_t index,
            bool shown) {
  if (const auto* entry = At(list, index)) parking::Show(*entry, shown);
}

}  // namespace

void LevelSelect::Start() {
  temp = PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelNum));
  // Only listed levels have a lock: a damaged count of two billion would
  // otherwise hold the list up for seconds.
  const int listed = static_cast<int>(Locks.size());
  for (int i = 0; i < std::min(temp, listed); ++i)
    ShowAt(Locks, static_cast<std::size_t>(i), false);
  for (std::size_t i = 0; i < bestTime.size(); ++i) {
    const int level = static_cast<int>(i);
    if (engine::Text* label = bestTime[i].get()) {
      label->SetText(parking::TwoDigitClock(PlayerPrefs::GetFloat(PrefKeys::TruckMinutes(level)),
                                            PlayerPrefs::GetFloat(PrefKeys::TruckSeconds(level))));
    }
    const int stars = PlayerPrefs::GetInt(PrefKeys::Star(level));
    if (stars < 0 || stars > 3) continue;  // any other value leaves them as they are
    // Badges add up: 2 stars show the first and second and hide the third, and 0 hides all three.
    ShowAt(star1Level, i, stars >= 1);
    ShowAt(star2Level, i, stars >= 2);
    ShowAt(star3Level, i, stars >= 3);
  }
}

void LevelSelect::SelectLevel(int id) {
  if (id >= temp) return;
  tempID = id;
  parking::Show(selectDialog, true);
}

void LevelSelect::SelectLevelNow() {
  parking::Show(loading, true);
  if (auto* menu = gameObject().GetComponentInParent<PauseMen>()) menu->Resume();
  // Stored before the load, because LevelLoader reads this key when the reloaded scene starts.
  PlayerPrefs::SetInt(std::string(PrefKeys::TruckLevelID), tempID);
  engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

std::vector<std::string> LevelSelect::ListProblems(int levelCount) const {
  std::vector<std::string> problems;
  const auto check = [&](const char* name, std::size_t size) {
    // Only too short a list is reported: 8 locks for 10 levels give one line, 12 give none.
    if (static_cast<int>(size) < levelCount) {
      problems.push_back(
          fmt::format("the level list's {} has {} entries for {} levels", name, size, levelCount));
    }
  };
  check("Locks", Locks.size());
  check("star1Level", star1Level.size());
  check("star2Level", star2Level.size());
  check("star3Level", star3Level.size());
  check("bestTime", bestTime.size());
  return problems;
}
