#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

class ParkingManager;

namespace engine {
class GameObject;
class Text;
}  // namespace engine

/// Shows the player which of the bay's six volumes hold while the truck is
/// in the bay (any of them holding), so it is plain why the count-down has
/// not started; hidden otherwise, and once the level is over.
class ParkingVolumesHud : public engine::Component {
 public:
  engine::Ref<ParkingManager> manager;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> text;

  /// The panel's text for the manager's flags, e.g.
  /// "Front left: yes   Front right: yes\nBack left: no   Back right: yes\n
  /// Front: yes   Back: no".
  [[nodiscard]] static std::string Describe(const ParkingManager& flags);

  void Update() override;
};
