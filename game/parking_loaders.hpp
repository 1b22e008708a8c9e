#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class GameObject;
}

/// Shows the level object of the stored "TruckLevelID" and hides the rest.
class LevelLoader : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> Levels;

  /// The index of `count` levels that "TruckLevelID" chooses: one beyond the
  /// list gives the last, a negative one the first, each with a warning
  /// (unless `warn` is off).
  [[nodiscard]] static int ChosenLevel(int count, bool warn = true);

  void Start() override;
};

/// Puts the stored truck ("TruckID") into a driving scene at the loader's
/// own pose, unless a truck (tagged "Player") is there already.
class VehicleLoader : public engine::Component {
 public:
  /// Template names, index = truck index.
  std::vector<std::string> Vehicle;

  /// The truck placed, or the one already there. A stored index outside the
  /// list places the nearest truck (logged); an empty list places none.
  engine::GameObject* PlaceVehicle();

  void Awake() override;
};
