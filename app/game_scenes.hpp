#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace busdrive {

/// Registers every scene of the game with `engine`: what `play` can start in
/// and load, and what the layout checks go through. Returns their names in
/// the order a player meets them.
std::vector<std::string> RegisterGameScenes(engine::Engine& engine);

}  // namespace busdrive
