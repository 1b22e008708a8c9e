/*
 * Turns physics contacts into the state ParkingManager works from. The bay's volumes write its
 * flags on contact and on exit, while obstacles raise its `CollisionCount` and, past the limit,
 * fail the level and destroy it. Since that can happen while volumes and obstacles live on, their
 * contact paths fetch the manager from its reference anew and stop when it is gone.
 * CollisionItemCar adds its alarm to the shared counting through Knocked.
 */
#include "game/parking_triggers.hpp"

#include <string>

#include "game/parking_manager.hpp"
#include "game/parking_records.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/light.hpp"
#include "platform/text/number_format.hpp"
#include "platform/ui/graphic.hpp"
#include "save/pref_keys.hpp"

namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;

constexpr float kCoolDownSeconds = 3.0f;

}  // namespace

// Setting on stay, not on enter, matters with two bodies: if the truck leaves while its trailer is
// still inside, the exit clears the flag and the trailer's next stay sets it again.
void ParkingTrigger::OnTriggerStay(engine::Collider& other) { Set(other, true); }
void ParkingTrigger::OnTriggerExit(engine::Collider& other) { Set(other, false); }

void ParkingTrigger::Set(const engine::Collider& other, bool inside) {
  if (!other.CompareTag("Player") && !other.CompareTag("Trailer")) return;
  ParkingManager* live = tManager.get();
  if (!live) return;
  switch (tNum) {
    case 1:
      live->t0 = inside;
      break;
    case 2:
      live->t1 = inside;
      break;
    case 3:
      live->t2 = inside;
      break;
    case 4:
      live->t3 = inside;
      break;
    default:
      break;
  }
}

void TriggerFrontBack::OnTriggerEnter(engine::Collider& other) { Set(other, true); }
void TriggerFrontBack::OnTriggerExit(engine::Collider& other) { Set(other, false); }

void TriggerFrontBack::Set(const engine::Collider& other, bool inside) {
  ParkingManager* live = manager.get();
  if (!live) return;
  if (triggerType == TriggerType::Front && other.CompareTag("Front")) live->tFront = inside;
  if (triggerType == TriggerType::Back && other.CompareTag("Back")) live->tBack = inside;
}

void CollisionItem::Start() {
  engine::GameObject* manager = engine::GameObject::FindWithTag("Manager");
  triggerManager = manager ? manager->GetComponent<ParkingManager>() : nullptr;
}

void CollisionItem::OnCollisionEnter(const engine::Collision& collision) {
  const engine::GameObject* other = collision.gameObject();
  // A true `CanCollid` turns the knock away; CoolDown clears it again.
  if (CanCollid || !other || !other->CompareTag("Player")) return;
  // After the fourth knock the manager is gone and the level over.
  ParkingManager* manager = triggerManager.get();
  if (!manager) return;
  ++manager->CollisionCount;
  parking::AddToCount(std::string(PrefKeys::TotalCollisions));
  if (engine::AudioSource* alarm = manager->AlarmSound.get()) alarm->Play();
  Knocked();
  CanCollid = true;
  StartCoroutine(CoolDown());
  if (engine::Text* counter = manager->CollistionCountText.get()) {
    counter->SetText(engine::NumberFormat::Int(manager->CollisionCount));
  }
  // The count already includes this knock: the third gives 3 > 3 and the level goes on, the fourth
  // gives 4 and fails it.
  if (manager->CollisionCount > kMostParkingCollisions) {
    parking::Show(manager->FailedMenu, true);
    parking::Show(manager->Controller, false);
    parking::FreezeTruck();
    parking::AddToCount(std::string(PrefKeys::TotalFailed));
    // This must stay last, as the lines above still read the manager's references. Destroying at
    // once, not at the end of the frame, lets another knock in the same frame find the manager
    // gone and not count a second failure.
    engine::DestroyImmediate(*manager);
  }
}

engine::Routine CollisionItem::CoolDown() {
  co_await engine::WaitForSeconds(kCoolDownSeconds);
  CanCollid = false;
}

void CollisionItemCar::Knocked() {
  // Alarm never finishes, so the handle stays set after the first knock and later ones just replay
  // the sound.
  if (!alarm_) alarm_ = StartCoroutine(Alarm());
  if (auto* own = GetComponent<engine::AudioSource>()) own->Play();
}

engine::Routine CollisionItemCar::Alarm() {
  while (true) {
    for (const engine::Ref<engine::Light>& light : AlarmLights) {
      // Each light flips from its own state, so lights that start out opposite blink in turn.
      if (engine::Light* live = light.get()) live->SetEnabled(!live->enabled());
    }
    co_await engine::WaitForSeconds(AlarmDelay);
  }
}
