#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"
#include "platform/render/camera.hpp"

/// Switches between the truck's cameras: one enabled at a time. Its start
/// makes one empty entry per name of `camerasName` and, at the end of that
/// frame, fills each with the camera of the object of that name (a name with
/// no such object is logged and leaves its entry empty).
class CameraManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Camera>> Cams;
  std::vector<std::string> camerasName;
  bool canChangeCamera = false;
  /// Index of the active camera.
  int CameraID = 0;

  /// When changes are allowed: the next camera (0 after the last), alone enabled.
  void NextCam();
  /// The camera at `index` alone enabled; an index out of range is logged.
  void ActivateCam(int index);

  void Start() override;

 private:
  engine::Routine StartRoutine();
  void FindCameras();
};

/// A simpler switcher: activates one object of a list of camera objects.
class CameraSwitch : public engine::Component {
 public:
  engine::Ref<engine::GameObject> mainCamera;
  std::vector<engine::Ref<engine::GameObject>> cameras;
  int currentCamera = 0;

  /// The next object (0 after the last), alone active.
  void NextCamera();
  /// The object at `id` alone active; an id out of range is logged.
  void SelectCamera(int id);

  void Start() override;

 private:
  void Activate(int index);
};
