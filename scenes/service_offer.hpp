#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"

namespace busdrive::scenes {

/// Scene content: shows the HUD's service button while a level runs with a
/// damaged bus and the service panel is closed, so a damaged bus can get to
/// the panel (an empty tank opens it by itself).
class ServiceOffer : public engine::Component {
 public:
  /// The button's object.
  engine::Ref<engine::GameObject> button;

  void Update() override;
};

}  // namespace busdrive::scenes
