/*
 * Registers the controller for its lifetime and switches the listed cameras.
 */
#include "map/minimap_controller.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"

namespace Korvane::Controllers {

void MinimapController::Awake() { Register(*this); }

void MinimapController::OnDestroy() { Unregister(*this); }

void MinimapController::EnableMinimapCamera(int selectedIndex) {
  for (std::size_t i = 0; i < minimapCameras.size(); ++i) {
    engine::Camera* camera = minimapCameras[i].get();
    if (!camera) continue;
    // With three cameras, index 1 leaves only the middle one on. A camera listed twice follows its
    // later entry.
    const bool selected = static_cast<int>(i) == selectedIndex;
    camera->SetEnabled(selected);
    camera->gameObject().SetActive(selected);
  }
}

}  // namespace Korvane::Controllers
