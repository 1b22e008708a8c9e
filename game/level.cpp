/*
 * Ties a level to its two stops and its route. A stop has one owner field, so the level that
 * claims a shared stop last holds it.
 */
#include "game/level.hpp"

#include "game/bus_stop.hpp"
#include "game/game_controller.hpp"
#include "game/waypoint.hpp"
#include "game/waypoint_util.hpp"
#include "platform/core/debug_log.hpp"

namespace Korvane::Game {

void Level::Awake() {
  if (start) start->Level = this;
  if (end) end->Level = this;
}

void Level::Setup() {
  const GameController* controller = GameController::Instance();
  if (!controller) {
    engine::Debug::LogError("Level '" + name() + "' cannot be set up without a game controller");
    return;
  }
  const bool levelsMode = controller->Mode() == GameMode::Levels;
  if (levelsMode && end) {
    end->Level = this;
    end->type = BusStop::BusStopType::End;
    end->gameObject().SetActive(true);
  }
  if (start) {
    start->gameObject().SetActive(true);
    start->Level = this;
    start->type = BusStop::BusStopType::Start;
    start->PlayInfinite();
  }
  // Every route is hidden before this level's own is switched on; the other order would hide that
  // one again.
  WaypointUtil::ActivateAllWaypointContainersInScene(false);
  if (path) path->gameObject().SetActive(levelsMode);
}

void Level::ShowPaths() {
  WaypointUtil::ActivateAllWaypointContainersInScene(false);
  if (path) path->gameObject().SetActive(true);
}

std::vector<BusStop*> BusStopContainer::ManagedStops() const {
  std::vector<BusStop*> managed;
  // Shorter lists are read as far as they go. When the first stop is gone, the second moves up to
  // index 0.
  for (std::size_t i = 0; i < stops.size() && i < 2; ++i) {
    if (BusStop* stop = stops[i].get()) managed.push_back(stop);
  }
  return managed;
}

}  // namespace Korvane::Game
