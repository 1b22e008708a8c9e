#pragma once

#include <string>

#include "game/level.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"

class ParkingManager;

namespace busdrive {

/// Follows the level in play, one fixed step at a time. In the bus scene a
/// level starts when the game state becomes Started (or another level is
/// Started) and ends when the state leaves Started; in the truck yard a
/// parking level starts when its manager (on the object tagged "Manager")
/// appears and ends when it is finished, failed or gone.
class LevelWatch {
 public:
  enum class Change { None, Started, Running, Finished, Ended };
  Change Step();
  /// The key of the level that started last (see GhostLevelKey, ParkingGhostKey).
  [[nodiscard]] const std::string& level() const { return key_; }

 private:
  bool started_ = false;
  engine::Ref<Korvane::Game::Level> level_;
  engine::Ref<ParkingManager> manager_;
  std::string key_;
};

/// The player's vehicle: the car controller's, else the truck on the object
/// tagged "Player"; nullptr when there is none.
[[nodiscard]] engine::GameObject* PlayerVehicle();

}  // namespace busdrive
