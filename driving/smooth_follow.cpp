/*
 * Trails a truck from behind with damped heading and height. At the end of the first frame the
 * start routine sets the default framing, finds the truck and its body, and applies the stored
 * screen mode before deciding on a scene reload. After that LateUpdate recomputes the view from
 * the truck's pose and speed; it stays idle while either reference is empty.
 */
#include "driving/smooth_follow.hpp"

#include <algorithm>

#include "platform/app/screen.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "save/pref_keys.hpp"

namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;

constexpr float kMaxRotationDamping = 3.0f;
constexpr float kWideAspect = 16.0f / 9.0f;
constexpr int kLoadedSeen = 3;
constexpr int kLoadedAgain = 7;

struct StoredResolution {
  int stored;
  int width;
  int height;
};
constexpr StoredResolution kResolutions[] = {{506, 900, 506}, {720, 1280, 720}, {1080, 1920, 1080}};

}  // namespace

// From 350 to 10 with t 0.5 the difference is 20, giving 360: the result is not wrapped back into
// 0..360.
float LerpAngle(float from, float to, float t) {
  return from + engine::DeltaAngle(from, to) * engine::Clamp01(t);
}

void SmoothFollow::UpdateCameraMode(CameraMode mode) {
  cameraMode = mode;
  if (mode == CameraMode::WithTrailer) {
    height = withTrailerHeight;
    distance = withTrailerDistance;
  } else if (mode == CameraMode::NonTrailer) {
    height = nonTrailerHeight;
    distance = nonTrailerDistance;
  }
}

void SmoothFollow::Start() { StartCoroutine(StartRoutine()); }

engine::Routine SmoothFollow::StartRoutine() {
  co_await engine::WaitForEndOfFrame();
  // Overrides a framing chosen before the end of the first frame.
  cameraMode = CameraMode::NonTrailer;
  distance = nonTrailerDistance;
  height = nonTrailerHeight;
  target = engine::GameObject::FindWithTag("Player");
  CarRigidBody = target ? target->GetComponent<engine::Rigidbody>() : nullptr;
  ApplyStoredResolution();
  ReloadToggle();
}

void SmoothFollow::ApplyStoredResolution() {
  const int stored = engine::PlayerPrefs::GetInt(std::string(PrefKeys::Resolution));
  for (const StoredResolution& mode : kResolutions) {
    // A stored value that matches no row leaves resolution and aspect as they are.
    if (mode.stored != stored) continue;
    engine::Screen::SetResolution(mode.width, mode.height, true);
    if (auto* camera = GetComponent<engine::Camera>()) camera->SetAspect(kWideAspect);
  }
}

// From an unset value, successive starts leave 3, 7, 3, 7. Storing 3 beside the reload is what
// stops the reloaded scene from loading itself again.
void SmoothFollow::ReloadToggle() {
  const std::string key(PrefKeys::Loaded);
  if (engine::PlayerPrefs::GetInt(key) == kLoadedSeen) {
    engine::PlayerPrefs::SetInt(key, kLoadedAgain);
  } else {
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
    engine::PlayerPrefs::SetInt(key, kLoadedSeen);
  }
}

void SmoothFollow::LateUpdate() {
  if (!target || !CarRigidBody) return;
  const engine::Transform& truck = target->transform();
  const float wantedHeading = truck.eulerAngles().y;
  // Only the heading turns the offset, so the truck's pitch and roll do not swing the target
  // point.
  const engine::Vector3 point =
      truck.position() + engine::Euler(0.0f, wantedHeading, 0.0f) * offset;
  const float wantedHeight = point.y + height;
  const float speed = glm::length(CarRigidBody->velocity());
  // At 5 m/s the factor is 5 * 3 / 40 = 0.375 and the damping 1.125; from about 13.3 m/s it stays
  // at 3.
  rotationDamping = glm::mix(0.0f, kMaxRotationDamping, engine::Clamp01(speed * 3.0f / 40.0f));

  engine::Transform& eye = transform();
  const float dt = engine::Time::deltaTime();
  const float heading = LerpAngle(eye.eulerAngles().y, wantedHeading, rotationDamping * dt);
  const float currentHeight =
      glm::mix(eye.position().y, wantedHeight, engine::Clamp01(heightDamping * dt));
  engine::Vector3 position =
      point - (engine::Euler(0.0f, heading, 0.0f) * engine::axes::kForward) * distance;
  // Replaces the height from the step back, so distance is measured horizontally and height is
  // damped separately.
  position.y = currentHeight;
  eye.SetPosition(position);
  // Must follow the move, because the view direction depends on the new position.
  eye.LookAt(point);
}
