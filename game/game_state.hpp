#pragma once

// The game's mode and state, for code that reads them without the controller.
// GameMode's numbers are part of the save format, so it lives with the save.
#include "save/game_mode.hpp"

namespace Korvane::Game {

/// The state of the level in play; GameController nests it as
/// GameController::GameState.
enum class GameState { Starting = 0, Started = 1, Failed = 2, Finished = 3 };

}  // namespace Korvane::Game
