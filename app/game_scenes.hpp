#pragma once

namespace engine {
class Engine;
}

namespace busdrive {

/// Registers every scene of the game with `engine`: what `play` can start in
/// and load, and what the layout checks go through.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace busdrive
