/*
 * Builds the parts a map panel needs: an overhead camera drawing into its own texture, an image
 * showing that texture, and an object that reads drags. The camera must be built before the view,
 * which takes the camera's target texture. Camera and gesture input both start switched off;
 * MapViewCamera ties the camera to the panel's opening and closing, but leaves the gesture input
 * alone.
 */
#include "scenes/map_view.hpp"

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/gestures/finger_tracker.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/ui/graphic.hpp"
#include "scenes/ui_parts.hpp"

namespace busdrive::scenes {
namespace {

// Pixels of a map's render texture along each side.
constexpr int kMapTextureSize = 512;
constexpr int kMapTextureDepth = 16;
// The far plane lies this far below the ground, so the ground is never clipped.
constexpr float kBelowGround = 50.0f;
const engine::Color kMapBackground{0.35f, 0.55f, 0.3f, 1.0f};

}  // namespace

// The position is reset before the object is activated, so the camera doesn't come on at the place
// where it was last left. Only the position is restored; rotation and view size stay as they are.
void MapViewCamera::OnEnable() {
  engine::Camera* view = camera.get();
  if (!view) return;
  view->transform().SetPosition(homePosition);
  view->SetEnabled(true);
  view->gameObject().SetActive(true);
}

void MapViewCamera::OnDisable() {
  if (engine::Camera* view = camera.get()) view->gameObject().SetActive(false);
}

engine::Camera& BuildMapCamera(engine::Scene& scene, std::string name, float height, float size) {
  // The name is copied here because it is used again, and moved, for the texture below.
  engine::GameObject& object = scene.CreateGameObject(name);
  // Pitched down by 90 degrees: forward is -y and the picture's top is +z.
  object.transform().SetPositionAndRotation({0.0f, height, 0.0f}, engine::Euler(90.0f, 0.0f, 0.0f));
  auto& camera = object.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(size);
  // For a camera at 200 m the far plane is 250 m away, which reaches 50 m under the ground.
  camera.SetFarClipPlane(height + kBelowGround);
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor(kMapBackground);
  auto texture =
      std::make_shared<engine::RenderTexture>(kMapTextureSize, kMapTextureSize, kMapTextureDepth);
  texture->SetName(std::move(name));
  camera.SetTargetTexture(std::move(texture));
  object.SetActive(false);
  return camera;
}

Korvane::UI::GestureTarget& BuildMapView(engine::Scene& scene, engine::RectTransform& parent,
                                         engine::Vector2 anchor, engine::Vector2 position,
                                         engine::Vector2 size, const engine::Camera& camera) {
  engine::RectTransform& rect = Box(scene, "Map View", parent, anchor, position, size);
  rect.gameObject().AddComponent<engine::RawImage>().SetTexture(camera.targetTexture());
  return rect.gameObject().AddComponent<Korvane::UI::GestureTarget>();
}

engine::DragRecognizer& BuildGestureInput(engine::Scene& scene, std::string name) {
  engine::GameObject& object = scene.CreateGameObject(std::move(name));
  auto& tracker = object.AddComponent<engine::FingerTracker>();
  auto& recognizer = object.AddComponent<engine::DragRecognizer>();
  recognizer.fingerTracker = tracker;
  tracker.SetEnabled(false);
  recognizer.SetEnabled(false);
  // Three switches are off now: the object and both components. Activating the object alone
  // doesn't start the gestures; the tracker and the recognizer must be enabled too.
  object.SetActive(false);
  return recognizer;
}

}  // namespace busdrive::scenes
