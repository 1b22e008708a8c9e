#pragma once

#include <string>

#include "map/gesture_target.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/gestures/drag_recognizer.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"

namespace busdrive::scenes {

/// The UI layer of the map panels: above the HUD and its pause overlay.
inline constexpr int kMapLayerOrder = 1;

/// Scene content for a map panel whose camera nobody else switches: put it
/// on the panel. Showing the panel shows the camera's object and puts the
/// camera back at `homePosition`, so every opening starts from the same view;
/// hiding the panel hides the camera, so a closed map renders nothing.
class MapViewCamera : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  /// World position of the camera at each opening.
  engine::Vector3 homePosition{0.0f};

  void OnEnable() override;
  void OnDisable() override;
};

/// A map camera at `height` metres over the town's centre: orthographic with
/// a view size of `size` (half the visible height, metres), looking straight
/// down with +z (north) at the top of its picture, drawing into a square
/// render texture of its own. Built on a hidden root object.
engine::Camera& BuildMapCamera(engine::Scene& scene, std::string name, float height, float size);

/// What `camera` draws, shown in a RawImage under `parent` (anchored as
/// `Box` anchors), with the GestureTarget that tells the map whether a drag
/// began on it.
Korvane::UI::GestureTarget& BuildMapView(engine::Scene& scene, engine::RectTransform& parent,
                                         engine::Vector2 anchor, engine::Vector2 position,
                                         engine::Vector2 size, const engine::Camera& camera);

/// A map panel's gesture input: a hidden object with a finger tracker and a
/// drag recognizer that reads it, both switched off until the panel opens.
engine::DragRecognizer& BuildGestureInput(engine::Scene& scene, std::string name);

}  // namespace busdrive::scenes
