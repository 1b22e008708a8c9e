#pragma once

namespace Korvane::Game {

/// How the bus scene is played. Stored as its integer value, so the numbers
/// are part of the save format.
enum class GameMode { Levels = 0, Infinite = 1, FreeRide = 2 };

}  // namespace Korvane::Game
