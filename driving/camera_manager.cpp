/*
 * Switches the view through a list of cameras by turning every entry off and then the chosen one
 * on. One component resolves its list from object names at the end of its first frame; the other
 * works on a list of objects it already holds. Stepping wraps to the first entry after the last,
 * and an explicit choice is range-checked before anything changes.
 */
#include "driving/camera_manager.hpp"

#include <fmt/format.h>

#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"

void CameraManager::Start() { StartCoroutine(StartRoutine()); }

engine::Routine CameraManager::StartRoutine() {
  // Sized before the wait, so FindCameras can write by index and a switch made earlier meets empty
  // entries.
  Cams.assign(camerasName.size(), nullptr);
  canChangeCamera = true;
  co_await engine::WaitForEndOfFrame();
  FindCameras();
}

void CameraManager::FindCameras() {
  for (std::size_t i = 0; i < camerasName.size(); ++i) {
    engine::GameObject* object = engine::GameObject::Find(camerasName[i]);
    engine::Camera* camera = object ? object->GetComponent<engine::Camera>() : nullptr;
    if (!camera) {
      engine::Debug::LogError(
          fmt::format("CameraManager: no camera named \"{}\" for entry {}", camerasName[i], i));
    }
    Cams[i] = camera;
  }
}

void CameraManager::NextCam() {
  if (!canChangeCamera || Cams.empty()) return;
  // With three cameras the index runs 0, 1, 2, 0.
  CameraID = CameraID >= static_cast<int>(Cams.size()) - 1 ? 0 : CameraID + 1;
  ActivateCam(CameraID);
}

void CameraManager::ActivateCam(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= Cams.size()) {
    engine::Debug::LogError(fmt::format("CameraManager: no camera {} of {}", index, Cams.size()));
    return;
  }
  // Empty entries are skipped; choosing one therefore leaves every camera in the list disabled.
  for (const auto& camera : Cams) {
    if (camera) camera->SetEnabled(false);
  }
  if (const auto& chosen = Cams[static_cast<std::size_t>(index)]) chosen->SetEnabled(true);
}

void CameraSwitch::Start() { mainCamera = engine::GameObject::Find("Main Camera"); }

void CameraSwitch::NextCamera() {
  if (cameras.empty()) return;
  currentCamera = currentCamera >= static_cast<int>(cameras.size()) - 1 ? 0 : currentCamera + 1;
  Activate(currentCamera);
}

void CameraSwitch::SelectCamera(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= cameras.size()) {
    engine::Debug::LogError(fmt::format("CameraSwitch: no camera {} of {}", id, cameras.size()));
    return;
  }
  Activate(id);
}

// Indexes without a check of its own, so callers must rule out an empty list and a bad index
// first.
void CameraSwitch::Activate(int index) {
  for (const auto& object : cameras) {
    if (object) object->SetActive(false);
  }
  if (const auto& chosen = cameras[static_cast<std::size_t>(index)]) chosen->SetActive(true);
}
