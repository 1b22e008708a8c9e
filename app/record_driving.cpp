/*
 * Samples the driving values of the player's vehicles at each fixed step, plays them back, and
 * compares checkpoints to find where a replay parts from its record. DriveRecorder and
 * RecordedDriver both work through DrivenVehicles and count steps from 0. Both refresh the
 * vehicles first, then take the checkpoint, then sample or apply; changing that order in one of
 * them alone would make their checkpoints differ. The free functions sum up the level's result and
 * turn a button into a path of names and back.
 */
#include "app/record_driving.hpp"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "app/parking_result.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "economy/coin_controller.hpp"
#include "game/game_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "ui/ui_controller.hpp"

namespace busdrive {
namespace {

using Korvane::Game::GameController;
using Korvane::UI::UIController;

bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); }

std::optional<DriveCheckpoint> PoseOf(std::uint32_t step, const engine::Transform& transform,
                                      const engine::Vector3& velocity) {
  DriveCheckpoint checkpoint;
  checkpoint.step = step;
  const engine::Vector3 position = transform.position();
  for (int i = 0; i < 3; ++i) {
    checkpoint.position[i] = position[i];
    checkpoint.velocity[i] = velocity[i];
  }
  return checkpoint;
}

// Indexed by DriveResult::state, so the order must follow the numbers of the game controller's
// state.
constexpr const char* kStateNames[] = {"starting", "started", "failed", "finished"};

}  // namespace

void DrivenVehicles::Refresh(std::uint32_t step) {
  // While the reference holds, no lookup is needed; hadTruck_ remembers it, so that its loss can
  // be told from never having had a truck.
  if (truck_) {
    hadTruck_ = true;
    return;
  }
  if (hadTruck_) {
    // The truck went with its scene: the next scene's is driven at once.
    hadTruck_ = false;
    // A truck lost at step s is looked for at every step from s to s + kCheckpointSteps - 1, and
    // after that only at multiples of kCheckpointSteps.
    searchUntil_ = step + kCheckpointSteps;
  }
  if (step < searchUntil_ || step % kCheckpointSteps == 0) {
    // The player's vehicle carries the tag; looked up by tag, it costs next to nothing.
    if (const engine::GameObject* player = engine::GameObject::FindWithTag("Player")) {
      truck_ = engine::Ref<VehicleController2017>(
          player->GetComponentInChildren<VehicleController2017>());
    }
  }
}

// Reads the car and the truck independently; the fields of a vehicle that is absent keep
// DriveSample's defaults.
DriveSample DrivenVehicles::Sample() const {
  DriveSample sample;
  if (const engine::CarController* car = engine::CarController::currentPlayerVehicle()) {
    sample.throttle = car->throttle();
    sample.brake = car->brake();
    sample.steering = car->steering();
    sample.handbrake = car->handbrake();
    sample.reverse = car->reverse();
  }
  if (const VehicleController2017* truck = truck_.get()) {
    sample.truckThrottle = truck->throttleInput;
    sample.truckSteer = truck->steerInput;
    sample.truckHandbrake = truck->handBrake;
  }
  return sample;
}

// The counterpart of Sample: a driving value added to one must be added to the other, or the
// replay loses it.
void DrivenVehicles::Apply(const DriveSample& sample) const {
  if (engine::CarController* car = engine::CarController::currentPlayerVehicle()) {
    car->SetThrottle(sample.throttle);
    car->SetBrake(sample.brake);
    car->SetSteering(sample.steering);
    car->SetHandbrake(sample.handbrake);
    car->SetReverse(sample.reverse);
  }
  if (VehicleController2017* truck = truck_.get()) {
    truck->Move(sample.truckThrottle, sample.truckSteer, sample.truckHandbrake);
  }
}

// The car wins when both vehicles exist. A vehicle without a rigidbody counts as standing still.
std::optional<DriveCheckpoint> DrivenVehicles::Checkpoint(std::uint32_t step) const {
  if (const engine::CarController* car = engine::CarController::currentPlayerVehicle()) {
    const engine::Rigidbody* body = car->rigidbody();
    return PoseOf(step, car->transform(), body ? body->velocity() : engine::Vector3(0.0f));
  }
  if (const VehicleController2017* truck = truck_.get()) {
    const engine::Rigidbody* body = truck->rigid.get();
    return PoseOf(step, truck->transform(), body ? body->velocity() : engine::Vector3(0.0f));
  }
  return std::nullopt;
}

void DriveRecorder::FixedUpdate() {
  // The number of samples so far is the step number, so sample i belongs to step i. This holds
  // because exactly one sample is added per call, even when there is no vehicle.
  const auto step = static_cast<std::uint32_t>(record_.samples.size());
  vehicles_.Refresh(step);
  if (step % kCheckpointSteps == 0) {
    // A step without a vehicle leaves no checkpoint, so the list can have gaps and each entry
    // carries its own step.
    if (const auto checkpoint = vehicles_.Checkpoint(step)) {
      record_.checkpoints.push_back(*checkpoint);
    }
  }
  record_.samples.push_back(vehicles_.Sample());
}

void RecordedDriver::FixedUpdate() {
  const std::uint32_t step = step_++;
  vehicles_.Refresh(step);
  const std::vector<DriveCheckpoint>& checkpoints = record_.checkpoints;
  // The cursor moves only when the steps are equal, so the checkpoints must be in rising order of
  // step: an entry whose step has already passed would hold back all those after it.
  if (nextCheckpoint_ < checkpoints.size() && checkpoints[nextCheckpoint_].step == step) {
    const DriveCheckpoint& expected = checkpoints[nextCheckpoint_++];
    const auto actual = vehicles_.Checkpoint(step);
    // The cursor has already moved on here, but neither parted_ nor lastMet_ changes after the
    // first parting. Having no vehicle at a recorded checkpoint counts as parting too, and leaves
    // partedAs_ empty.
    if (parted_) {
      // Only the first parting counts.
    } else if (actual && *actual == expected) {
      lastMet_ = step;
    } else {
      parted_ = expected;
      partedAs_ = actual;
    }
  }
  // Past the last sample nothing more is applied, though the step count runs on.
  if (step < record_.samples.size()) vehicles_.Apply(record_.samples[step]);
}

DriveResult CurrentResult() {
  // The parking level's result is used only when there is no game controller. Without either, the
  // result is still filled from whichever of the sources below exist, and the rest keeps its
  // defaults.
  if (!GameController::Instance()) {
    if (const auto parked = CurrentParkingResult()) return *parked;
  }
  DriveResult result;
  if (const GameController* controller = GameController::Instance()) {
    result.state = static_cast<std::uint8_t>(controller->State());
    result.minutes = controller->minutes;
    result.seconds = controller->seconds;
  }
  if (const UIController* hub = UIController::Instance()) {
    // Checked from three stars down, so the highest panel shown decides; 0 when none is shown.
    result.stars = Shown(hub->finishSuccess3Star)   ? 3
                   : Shown(hub->finishSuccess2Star) ? 2
                   : Shown(hub->finishSuccess1Star) ? 1
                                                    : 0;
  }
  if (const auto* wallet = Korvane::Controllers::CoinController::Instance()) {
    result.coins = wallet->Coins();
  }
  if (const engine::CarController* car = engine::CarController::currentPlayerVehicle()) {
    result.damage = car->damage();
  }
  return result;
}

std::string DescribeResult(const DriveResult& result) {
  // A state number beyond the names is printed as having no game controller, instead of indexing
  // past the array.
  const std::string state = result.state < std::size(kStateNames)
                                ? kStateNames[result.state]
                                : std::string("no game controller");
  // The clock drops fractions and shows negative values as 0, while the brackets give the raw
  // values: 1 minute and 5.7 seconds read "clock 01:05 (1 min 5.7 s)".
  return fmt::format(
      "{}, {} star{}, clock {:02}:{:02} ({} min {} s), {} coins, damage {}, {} collision{}", state,
      result.stars, result.stars == 1 ? "" : "s", static_cast<int>(std::max(result.minutes, 0.0f)),
      static_cast<int>(std::floor(std::max(result.seconds, 0.0f))), result.minutes, result.seconds,
      result.coins, result.damage, result.collisions, result.collisions == 1 ? "" : "s");
}

std::string PathOf(const engine::Button& button) {
  std::string path = button.gameObject().name();
  // Climbs from the button to its root, putting each parent's name in front.
  for (const engine::Transform* at = button.transform().parent(); at; at = at->parent()) {
    path = at->gameObject().name() + "/" + path;
  }
  return path;
}

engine::Button* FindButton(engine::Engine& engine, const std::string& path) {
  const std::size_t slash = path.find('/');
  // Without a slash, find gives npos and substr takes the whole path, so the root object itself is
  // the one meant.
  const std::string root = path.substr(0, slash);
  for (engine::Scene* scene : {&engine.activeScene(), &engine.keptScene()}) {
    for (engine::GameObject* object : scene->GetRootGameObjects()) {
      if (object->name() != root) continue;
      engine::Transform* found = slash == std::string::npos
                                     ? &object->transform()
                                     : object->transform().Find(path.substr(slash + 1));
      // A root with the right name but no button at the rest of the path does not end the search:
      // another root, or the kept scene, may still have it.
      if (auto* button = found ? found->gameObject().GetComponent<engine::Button>() : nullptr) {
        return button;
      }
    }
  }
  return nullptr;
}

}  // namespace busdrive
