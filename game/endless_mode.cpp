// Endless mode of GameController: the free drive with offered stops, the
// level picker's open and close, and the start of an endless level.

#include <string>

#include "game/bus_stop.hpp"
#include "game/game_controller.hpp"
#include "game/waypoint.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace Korvane::Game {
namespace {

/// Seconds a declined start stop stays hidden so the vehicle can drive away.
constexpr float kShowStartDelay = 5.0f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

template <class T>
void SetObjectActive(const engine::Ref<T>& component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

/// The level with the smallest PlayedCount; the first of equals.
Level* LeastPlayed(const std::vector<engine::Ref<Level>>& levels) {
  Level* chosen = nullptr;
  for (const auto& level : levels) {
    if (level && (!chosen || level->PlayedCount < chosen->PlayedCount)) chosen = level.get();
  }
  return chosen;
}

}  // namespace

void GameController::PlayInfiniteMode() {
  SetMode(GameMode::Infinite);
  SetState(GameState::Starting);

  // The player drives at once; the clock stays off while the state is Starting.
  if (engine::CarController* vehicle = FreeDriveVehicle()) {
    vehicle->SetCanControl(true);
    vehicle->StartEngine(true);
  }

  for (const auto& level : levels) {
    if (!level) continue;
    level->gameObject().SetActive(false);
    SetObjectActive(level->path, false);
    SetObjectActive(level->start, false);
    SetObjectActive(level->end, false);
  }
  for (const BusStopContainer& container : stopContainers) {
    const std::vector<BusStop*> managed = container.ManagedStops();
    for (BusStop* stop : managed) stop->Reset();
    for (BusStop* stop : managed) stop->gameObject().SetActive(false);
  }
  OfferEndlessLevels();
}

engine::CarController* GameController::FreeDriveVehicle() {
  engine::GameObject* vehicle = engine::GameObject::FindWithTag("Player");
  if (!vehicle) {
    const std::string* name = VehicleTemplate();
    vehicle =
        name ? engine::Instantiate(*name, defaultSpawnPoint.position, defaultSpawnPoint.rotation)
             : nullptr;
  }
  carController_ = vehicle ? vehicle->GetComponent<engine::CarController>() : nullptr;
  if (!carController_) {
    engine::Debug::LogError("Car controller is null!");
    carController_ = engine::CarController::currentPlayerVehicle();
  }
  return carController_.get();
}

void GameController::OfferEndlessLevels() {
  const BusStop* selectedEnd = selectedLevel ? selectedLevel->end.get() : nullptr;
  for (std::size_t j = 0; j < stopContainers.size(); ++j) {
    const BusStopContainer& container = stopContainers[j];
    for (const auto& level : container.infiniteLevels) SetObjectActive(level, false);
    // The group where the selected level ends offers nothing this time.
    if (selectedEnd && static_cast<int>(j) == selectedEnd->ContainerIndex) continue;
    Level* offered = LeastPlayed(container.infiniteLevels);
    if (!offered) continue;
    offered->gameObject().SetActive(true);
    offered->Setup();
  }
}

void GameController::ShowInfiniteLevel(bool enabled) {
  Level* level = selectedLevel.get();
  if (level) SetObjectActive(level->path, enabled);
  for (const BusStopContainer& container : stopContainers) {
    for (BusStop* stop : container.ManagedStops()) SetActive(stop->startIcon, !enabled);
  }
  if (enabled) return;  // the picker freezes the vehicle itself

  if (engine::CarController* vehicle = engine::CarController::currentPlayerVehicle()) {
    vehicle->SetCanControl(true);
    SetKinematic(*vehicle, false);
    vehicle->StartEngine();
  }
  if (!level || !level->start) return;
  // Disabling the stop resets it and clears the shared parking flags.
  level->start->gameObject().SetActive(false);
  StartCoroutine(ShowStartLaterCR(kShowStartDelay, level->start));
}

engine::Routine GameController::ShowStartLaterCR(float delay, engine::Ref<BusStop> stop) {
  const int startsBefore = endlessLevelStarts_;
  co_await engine::WaitForSeconds(delay);
  // A declined stop must not come back in the middle of a level.
  if (!stop || endlessLevelStarts_ != startsBefore) co_return;
  stop->gameObject().SetActive(true);
  stop->Reset();
}

void GameController::PlayInifiniteLevel() {
  Level* level = selectedLevel.get();
  if (!level) {
    engine::Debug::LogError("There is no selected endless level to play");
    return;
  }
  // The clock does not run yet: timeLimit is cleared below in the same frame.
  SetState(GameState::Started);
  ++endlessLevelStarts_;

  for (const auto& numbered : levels) SetObjectActive(numbered, false);
  for (const BusStopContainer& container : stopContainers) {
    const std::vector<BusStop*> managed = container.ManagedStops();
    for (BusStop* stop : managed) stop->Reset();
    for (BusStop* stop : managed) stop->gameObject().SetActive(false);
    for (const auto& endless : container.infiniteLevels) {
      if (!endless) continue;
      if (endless->start) endless->start->StopAllCoroutines();
      if (endless->end) endless->end->StopAllCoroutines();
      if (BusStop* start = endless->start.get()) {
        start->gameObject().SetActive(false);
        SetActive(start->startIcon, false);
      }
    }
  }

  carController_ = engine::CarController::currentPlayerVehicle();
  engine::CarController* vehicle = carController_.get();
  if (vehicle) {
    MoveTo(vehicle->transform(), level->spawnPoint);
    SetKinematic(*vehicle, false);
    vehicle->SetCanControl(true);
    vehicle->StartEngine(true);
  }

  // Enabling the route resets each of its waypoints.
  level->gameObject().SetActive(true);
  SetObjectActive(level->path, true);
  if (BusStop* end = level->end.get()) {
    end->Level = level;
    end->type = BusStop::BusStopType::End;
    end->gameObject().SetActive(true);
  }
  if (BusStop* start = level->start.get()) {
    start->gameObject().SetActive(true);
    start->PlayInfinite();
  }
  ++level->PlayedCount;

  timeLimit = false;
  if (vehicle) {
    vehicle->SetCanControl(false);
    SetKinematic(*vehicle, false);
  }
  if (level->start) {
    level->start->Animate(true, LevelStartCompletion());
  }
  minutes = level->minutes;
  seconds = level->seconds;
}

}  // namespace Korvane::Game
