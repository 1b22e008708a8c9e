/*
 * Runs a separate level clock by passing the frame time through TickClock, and reports its end to
 * the ParkingManager that Start looked up.
 */
#include "game/parking_time_down.hpp"

#include "game/parking_clock.hpp"
#include "game/parking_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/graphic.hpp"

void TimeDown::Start() { manager_ = GetComponent<ParkingManager>(); }

void TimeDown::Update() {
  const parking::ClockTick tick =
      parking::TickClock(minutes, seconds, engine::Time::deltaTime(), parking::ClockText::Plain);
  // A tick may bring no text; the label then keeps its last one.
  if (tick.text) {
    if (engine::Text* text = _text.get()) text->SetText(*tick.text);
  }
  if (!tick.ranOut) return;
  if (ParkingManager* manager = manager_.get()) manager->TimeFailed();
}
