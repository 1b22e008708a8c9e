#pragma once

#include "game/bus_stop.hpp"
#include "platform/core/scene.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// Builds one stop at its bay under `parent`: the BusStop with its painted
/// bay (a material of its own, so only this bay turns green), the six
/// trigger volumes of LayOutBay, waiting passengers at the kerb with the
/// clips "idle", "celebration2" and "celebration3", and the endless mode's
/// start icon (hidden until the level flow shows it); beside it under
/// `parent`, its shelter ("<stop name> Shelter"), which stays when the game
/// hides the stop.
Korvane::Game::BusStop& BuildStop(engine::Scene& scene, engine::Transform& parent,
                                  const StopData& stop, const BayData& bay);

}  // namespace busdrive::scenes
