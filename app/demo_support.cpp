/*
 * Reads the save into a map keyed by entry name, lists what differs between two such maps, and
 * drives a scene until a level gives its result. The comparison rests on the entries' printed
 * values. Playing shares the timeline's list of outcomes with the caller: a result is recognised
 * by that list growing while the session runs.
 */
#include "app/demo_support.hpp"

#include <fmt/format.h>

#include <system_error>

#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "platform/app/files.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/prefs/store_file.hpp"

namespace busdrive {
namespace {

using Korvane::Game::GameController;
using Korvane::Utils::InspectedEntry;

// Beyond its time limit a level gets this long for the count-downs and the
// engine's start before the demo gives up on it.
constexpr float kLevelMarginSeconds = 30.0f;

std::string Kind(const InspectedEntry& entry) {
  const std::string type = entry.type ? std::string(PrefTypeName(*entry.type)) : "unreadable";
  return entry.enciphered ? "enciphered " + type : type;
}

/// Seconds of frames a level may take before the demo gives up on it.
float Budget(const GameController& controller) {
  // With no level selected the budget is the margin alone. A level of 2 minutes 30 seconds gets
  // 150 + 30 = 180 seconds.
  const auto* level = controller.selectedLevel.get();
  return (level ? level->minutes * 60.0f + level->seconds : 0.0f) + kLevelMarginSeconds;
}

}  // namespace

SaveSnapshot Snapshot(const std::filesystem::path& folder) {
  SaveSnapshot entries;
  const engine::StoreFileReading reading = engine::ReadStoreFile(
      folder / engine::kPrefsFileName, engine::StoreFileAccess::LeaveUntouched);
  for (InspectedEntry& entry : Korvane::Utils::InspectSave(reading.rows)) {
    // Where a name occurs twice the first entry stays, since emplace does not overwrite.
    entries.emplace(entry.name, std::move(entry));
  }
  return entries;
}

void PrintChanges(const SaveSnapshot& before, const SaveSnapshot& after, std::ostream& out) {
  out << "saved entries that changed:\n";
  int changed = 0;
  for (const auto& [name, entry] : after) {
    const auto old = before.find(name);
    // Compares the value's text alone, so an entry whose type or enciphering changed under an
    // equal value is not listed.
    if (old != before.end() && old->second.value == entry.value) continue;
    ++changed;
    out << fmt::format("  {} = {} ({}, {})\n", name, entry.value, Kind(entry),
                       old == before.end() ? "new" : "was " + old->second.value);
  }
  for (const auto& [name, entry] : before) {
    if (after.contains(name)) continue;
    ++changed;
    out << fmt::format("  {} deleted (was {})\n", name, entry.value);
  }
  if (changed == 0) out << "  (none)\n";
}

bool PlayToResult(HeadlessSession& session, Timeline& timeline, std::ostream& out) {
  const GameController* controller = GameController::Instance();
  if (!controller) return false;
  // Outcomes of levels played earlier are already in the list, so the wait is for one more than
  // this count.
  const std::size_t ended = timeline.outcomes().size();
  const bool over = session.RunUntil(
      [&] {
        timeline.Poll();
        return timeline.outcomes().size() > ended;
      },
      Budget(*controller));
  if (!over) {
    out << fmt::format("the level did not end within {:.0f} s; giving up\n", Budget(*controller));
    return false;
  }
  return timeline.outcomes().back() == Korvane::Game::GameState::Finished;
}

}  // namespace busdrive
