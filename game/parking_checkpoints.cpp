/*
 * Leads the player along a chain of markers and blinks the indicator on the side of the next one.
 * A marker touched by the player calls its manager, which hides the whole chain, shows the
 * following marker and hands it to the flasher as target. While active, the flasher compares the
 * target's distance to its two lights in each update and swaps between two endless routines, each
 * of which stops the other.
 */
#include "game/parking_checkpoints.hpp"

#include "game/parking_manager.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/light.hpp"

void CheckpointManager::Start() { StartCoroutine(StartRoutine()); }

// The hiding comes before the wait, so a marker shown by NextCheckpoint at the end of the frame is
// not hidden again here.
engine::Routine CheckpointManager::StartRoutine() {
  for (const auto& checkpoint : checkpoints) parking::Show(checkpoint, false);
  co_await engine::WaitForEndOfFrame();
  if (advanceAtStart) NextCheckpoint();
}

void CheckpointManager::NextCheckpoint() {
  ++currentCheckpoint;
  for (const auto& checkpoint : checkpoints) parking::Show(checkpoint, false);
  // The index has already moved here, so calls past the end keep raising it: with 3 checkpoints,
  // the third call from index 0 makes it 3 and shows nothing.
  if (currentCheckpoint < 0 || currentCheckpoint >= static_cast<int>(checkpoints.size())) return;
  engine::GameObject* shown = checkpoints[static_cast<std::size_t>(currentCheckpoint)].get();
  if (!shown) return;
  shown->SetActive(true);
  if (FlashLight* light = fLight.get()) light->SetTarget(shown);
}

void Checkpoint::Awake() { man = gameObject().GetComponentInParent<CheckpointManager>(); }

void Checkpoint::Start() {
  trans = gameObject();
  sizeTemp = transform().localScale().y;
  Smooth();
  StartCoroutine(ScaleChange());
}

void Checkpoint::Update() { Smooth(); }

void Checkpoint::Smooth() {
  engine::Vector3 scale = transform().localScale();
  const float fraction = engine::Time::deltaTime() * speed;
  scale.y += (sizeTemp - scale.y) * fraction;
  transform().SetLocalScale(scale);
}

engine::Routine Checkpoint::ScaleChange() {
  co_await engine::WaitForSeconds(delayTime);
  while (true) {
    const bool was = state;
    state = !state;
    sizeTemp = was ? minSize : maxSize;
    co_await engine::WaitForSeconds(delayTime);
  }
}

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (CheckpointManager* manager = man.get()) manager->NextCheckpoint();
  gameObject().SetActive(false);
}

void FlashLight::Start() { StartCoroutine(StartRoutine()); }

engine::Routine FlashLight::StartRoutine() {
  co_await engine::WaitForEndOfFrame();
  if (flashLights.size() < 2) co_return;
  if (engine::Light* left = flashLights[0].get()) tLeft = left->gameObject();
  if (engine::Light* right = flashLights[1].get()) tRight = right->gameObject();
}

void FlashLight::Update() {
  engine::GameObject* target = tTarget.get();
  engine::GameObject* left = tLeft.get();
  engine::GameObject* right = tRight.get();
  if (!target || !isActive || !left || !right) return;
  const engine::Vector3 at = target->transform().position();
  distanceLeft = glm::distance(left->transform().position(), at);
  distanceRight = glm::distance(right->transform().position(), at);
  // The nearer light marks the side: 5.2 from the left and 4.8 from the right blinks the right.
  // The flag check keeps a running routine from being started anew each frame.
  if (distanceLeft > distanceRight) {
    if (!fRight) right_ = StartCoroutine(RightFlashing());
  } else if (distanceLeft < distanceRight) {
    if (!fLeft) left_ = StartCoroutine(LeftFlashing());
  } else {
    StopBoth();
    engine::Debug::Log("Cancel");
  }
}

void FlashLight::StopBoth() {
  if (right_) StopCoroutine(right_);
  if (left_) StopCoroutine(left_);
  right_ = {};
  left_ = {};
}

namespace {

void SetIntensity(const std::vector<engine::Ref<engine::Light>>& lights, std::size_t index,
                  float intensity) {
  if (index >= lights.size()) return;
  if (engine::Light* light = lights[index].get()) light->SetIntensity(intensity);
}

}  // namespace

engine::Routine FlashLight::RightFlashing() {
  if (left_) StopCoroutine(left_);
  left_ = {};
  fRight = true;
  fLeft = false;
  // The left routine may have been stopped while its light was lit, so the light is put out here.
  SetIntensity(flashLights, 0, 0.0f);
  while (true) {
    SetIntensity(flashLights, 1, 0.0f);
    co_await engine::WaitForSeconds(flashTime);
    SetIntensity(flashLights, 1, 1.0f);
    co_await engine::WaitForSeconds(flashTime);
  }
}

engine::Routine FlashLight::LeftFlashing() {
  if (right_) StopCoroutine(right_);
  right_ = {};
  fLeft = true;
  fRight = false;
  SetIntensity(flashLights, 1, 0.0f);
  while (true) {
    SetIntensity(flashLights, 0, 0.0f);
    co_await engine::WaitForSeconds(flashTime);
    SetIntensity(flashLights, 0, 1.0f);
    co_await engine::WaitForSeconds(flashTime);
  }
}
