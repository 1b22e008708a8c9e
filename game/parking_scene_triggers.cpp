/*
 * Holds three independent scene components. One answers trigger entries by tag; one reads a
 * wheel's ground contact per frame and runs a two-state skid, laying marks at its start and moving
 * them while it lasts; one derives a stopwatch label from the game time noted in Start. They share
 * no state with one another.
 */
#include "game/parking_scene_triggers.hpp"

#include <cmath>

#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/text/number_format.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/vehicle/car_controller.hpp"

void dur::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag("engel2")) {
    if (engine::CarController* vehicle = muhtardur.get()) {
      vehicle->SetHandbrake(1.0f);
      vehicle->StartEngine(true);
    }
  } else if (other.gameObject().CompareTag("park")) {
    if (engine::GameObject* shown = finish.get()) shown->SetActive(true);
    if (engine::GameObject* hidden = yonet.get()) hidden->SetActive(false);
  }
}

namespace {

/// A copy of `templateName` at the wheel, under it, named "skid".
engine::GameObject* LayMark(const std::string& templateName, engine::WheelCollider& wheel) {
  // The wheel is the new mark's parent, so the mark rides along until LeaveBehind detaches it.
  engine::Transform& at = wheel.transform();
  engine::GameObject* mark = engine::Instantiate(templateName, at.position(), at.rotation(), &at);
  if (mark) mark->SetName("skid");
  return mark;
}

void LeaveBehind(const engine::Ref<engine::GameObject>& mark, const engine::Vector3& position) {
  engine::GameObject* live = mark.get();
  if (!live) return;
  // Detaching comes first: still under the wheel, the mark would go on moving with it after being
  // placed.
  live->transform().SetParent(nullptr);
  live->transform().SetPosition(position);
}

}  // namespace

void SkidMarks::Update() {
  engine::WheelCollider* wheel = CorrespondingCollider.get();
  engine::WheelHit hit;
  // Leaving here keeps `skiding` as it was, so a skid broken off by a hop goes on with the same
  // marks on landing.
  if (!wheel || !wheel->GetGroundHit(hit)) return;
  if (debug) engine::Debug::Log(engine::NumberFormat::General(hit.sidewaysSlip));
  const float slip = std::abs(hit.sidewaysSlip);
  // Two thresholds keep the state from flickering: at 0.07 and 0.01, a slip of 0.04 neither starts
  // a skid nor ends one, and marks already laid are not moved.
  if (slip > onSlip) {
    if (skiding) {
      const engine::Vector3 at = wheel->transform().position();
      LeaveBehind(skid, at);
      LeaveBehind(road, at);
      return;
    }
    skid = LayMark(skidMarkPrefab, *wheel);
    const engine::Collider* ground = hit.collider.get();
    if (roadFX && ground && ground->CompareTag("Road")) road = LayMark(*roadFX, *wheel);
    skiding = true;
  } else if (slip <= offSlip && skiding) {
    skiding = false;
  }
}

void Timer::Start() { starttime = engine::Time::time(); }

void Timer::Update() {
  timecount = engine::Time::time() - starttime;
  // At 83.5 s the minutes are 1, the seconds 23 and the hundredths 8350 mod 100 = 50, shown as "01
  // : 23 : 50". Minutes do not roll over into hours.
  minutes = static_cast<int>(std::floor(timecount / 60.0f));
  seconds = static_cast<int>(std::floor(std::fmod(timecount, 60.0f)));
  fraction = static_cast<int>(std::floor(std::fmod(timecount * 100.0f, 100.0f)));
  if (engine::Text* label = timerLabel.get()) {
    label->SetText(engine::NumberFormat::Padded(minutes, 2) + " : " +
                   engine::NumberFormat::Padded(seconds, 2) + " : " +
                   engine::NumberFormat::Padded(fraction, 2));
  }
}
