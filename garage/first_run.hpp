#pragma once

/// The first-run save defaults, written at most once per installation by
/// whichever of the menu and the garage starts first.
namespace garage {

/// Trucks 0 to 9 own item 0 of every part kind after the first run.
inline constexpr int kFirstRunTrucks = 10;

/// When "FirstRun2" is not 3, writes the first-run defaults ("FirstRun2" = 3,
/// the level counters, the first two trucks' paints, ambient sound on, the
/// first vehicles owned, "Coins" = `startingScore`, "LevelXP" = 1, and item 0
/// of every kind owned on trucks 0 to 9) and returns true; otherwise changes
/// nothing and returns false.
bool WriteFirstRunDefaults(int startingScore);

}  // namespace garage
