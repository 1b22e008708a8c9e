/*
 * Turns collider contacts with one volume of a bay into parking flags. Each stay or exit passes
 * Qualifies, which matches the collider's tag to the volume's kind; SetTrigger then writes the
 * static flag of that kind and the owning stop's IsTriggered. The flags belong to no single stop,
 * so volumes of one kind at different stops write the same flag.
 */
#include "game/bus_stop_trigger_item.hpp"

#include "game/bus_stop.hpp"
#include "game/game_controller.hpp"
#include "platform/physics/collider.hpp"

namespace Korvane::Game {

bool BusStopTriggerItem::Qualifies(const engine::Collider& other) const {
  switch (triggerType) {
    case BusStopTriggerType::BackLeft:
    case BusStopTriggerType::BackRight:
    case BusStopTriggerType::FrontLeft:
    case BusStopTriggerType::FrontRight:
      return other.CompareTag("Player");
    case BusStopTriggerType::Back:
      return other.CompareTag("Back");
    case BusStopTriggerType::Front:
      return other.CompareTag("Front");
  }
  return false;
}

// Writes true on each stay report, so a flag cleared by BusStop::Reset returns while the vehicle
// is still inside.
void BusStopTriggerItem::OnTriggerStay(engine::Collider& other) {
  if (Qualifies(other)) SetTrigger(true);
}

void BusStopTriggerItem::OnTriggerExit(engine::Collider& other) {
  if (Qualifies(other)) SetTrigger(false);
}

void BusStopTriggerItem::SetTrigger(bool val) {
  const GameController* controller = GameController::Instance();
  if (!controller) return;
  if (controller->State() == GameController::GameState::Starting &&
      controller->Mode() == GameController::GameMode::Levels) {
    return;
  }
  switch (triggerType) {
    case BusStopTriggerType::Back:
      BusStop::back = val;
      break;
    case BusStopTriggerType::BackLeft:
      BusStop::backLeft = val;
      break;
    case BusStopTriggerType::BackRight:
      BusStop::backRight = val;
      break;
    case BusStopTriggerType::Front:
      BusStop::front = val;
      break;
    case BusStopTriggerType::FrontLeft:
      BusStop::frontLeft = val;
      break;
    case BusStopTriggerType::FrontRight:
      BusStop::frontRight = val;
      break;
  }
  // Holds the latest report only: one volume's exit makes it false until another volume's next
  // stay.
  if (busStop) busStop->IsTriggered = val;
}

}  // namespace Korvane::Game
