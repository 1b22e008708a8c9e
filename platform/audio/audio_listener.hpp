#pragma once

#include "platform/core/component.hpp"

namespace engine {

/// Where placed sounds are heard from: its object's position, with the
/// object's right-hand side as the right ear. The first listener enabled
/// counts; with none, the main camera listens.
class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
