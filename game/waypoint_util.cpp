/*
 * Finds, toggles and searches routes by running a new scene search on every call; nothing is
 * cached, so each result reflects what is active at that moment.
 */
#include "game/waypoint_util.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"

namespace Korvane::Game {

std::vector<engine::Ref<WaypointsContainer>> WaypointUtil::GetAllContainers() {
  std::vector<engine::Ref<WaypointsContainer>> containers;
  for (WaypointsContainer* container : engine::FindObjectsOfType<WaypointsContainer>()) {
    containers.emplace_back(container);
  }
  return containers;
}

void WaypointUtil::ActivateAllWaypointContainersInScene(bool enable) {
  for (const auto& container : GetAllContainers()) {
    if (container) container->gameObject().SetActive(enable);
  }
}

void WaypointUtil::ActivateAllWaypointsInScene(bool enable) {
  for (const auto& container : GetAllContainers()) {
    if (!container) continue;
    // The list was gathered at the container's Awake, so waypoints hidden since then are still in
    // it and `true` can bring them back while their container is active.
    for (const auto& waypoint : container->waypoints) {
      if (waypoint) waypoint->gameObject().SetActive(enable);
    }
  }
}

WaypointsContainer* WaypointUtil::GetContainer(const Waypoint& waypoint) {
  for (const auto& container : GetAllContainers()) {
    if (!container) continue;
    const auto& listed = container->waypoints;
    // Matches by address, so another waypoint with equal fields does not count.
    if (std::any_of(listed.begin(), listed.end(),
                    [&](const engine::Ref<Waypoint>& each) { return each.get() == &waypoint; })) {
      return container.get();
    }
  }
  return nullptr;
}

}  // namespace Korvane::Game
