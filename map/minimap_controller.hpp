#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/newest_instance.hpp"

namespace engine {
class Camera;
}

namespace Korvane::Controllers {

/// The scene's holder of the minimap cameras, switching between them by
/// index. The newest controller of a scene wins: it destroys the older one's
/// object when it is created.
class MinimapController : public engine::Component,
                          public engine::NewestInstance<MinimapController> {
 public:
  /// The minimap cameras (scene content); empty at creation.
  std::vector<engine::Ref<engine::Camera>> minimapCameras;

  /// Shows only the camera at `selectedIndex`: each camera is on, and its
  /// object active, exactly when its index is the one asked for; an index
  /// outside the list switches every camera off.
  void EnableMinimapCamera(int selectedIndex);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Korvane::Controllers
