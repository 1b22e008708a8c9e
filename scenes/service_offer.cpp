/*
 * Works out afresh on each update whether the service button should show, and switches the
 * button's object only when its state differs. Without a hub or a vehicle the button is hidden.
 */
#include "scenes/service_offer.hpp"

#include "platform/vehicle/car_controller.hpp"
#include "ui/ui_controller.hpp"

namespace busdrive::scenes {

void ServiceOffer::Update() {
  engine::GameObject* offer = button.get();
  if (!offer) return;
  const Korvane::UI::UIController* hub = Korvane::UI::UIController::Instance();
  // The hub holds the vehicle only while a level runs.
  const engine::CarController* vehicle = hub ? hub->activePlayerVehicle.get() : nullptr;
  const bool panelShown = hub && hub->buyGas && hub->buyGas->activeSelf();
  const bool wanted = vehicle && !vehicle->repaired() && !panelShown;
  if (offer->activeSelf() != wanted) offer->SetActive(wanted);
}

}  // namespace busdrive::scenes
