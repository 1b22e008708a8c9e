#pragma once

#include <array>

#include "game/bus_stop_trigger_item.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// Edge of the cube markers at the front and rear faces of a bus body, which
/// the bays' front and back volumes look for.
inline constexpr float kBusMarkerSize = 0.4f;

/// The least a bus must be able to stand off a bay's centre, along and across,
/// and still count as parked: anything tighter cannot be driven into.
inline constexpr float kMinParkingSlack = 0.5f;

using BayVolumeKind = Korvane::Game::BusStopTriggerItem::BusStopTriggerType;

/// A volume in the bay's frame: x across to the right, y up from the ground,
/// z along the bay's heading, the origin at the bay's centre on the ground.
struct BayVolume {
  BayVolumeKind kind = BayVolumeKind::Front;
  engine::Vector3 center{0.0f};
  engine::Vector3 size{1.0f};
};

/// The bay's six volumes: the corner volumes centred on the corners of a
/// bay-sized body, the front and back volumes on the middle of its front and
/// rear faces.
[[nodiscard]] std::array<BayVolume, 6> LayOutBay(const BayData& bay);

/// How far a bus (standing straight) can be off the bay's centre, in metres,
/// while its body meets the four corner volumes and its markers the front and
/// back volumes; negative when it can never be parked.
struct ParkingSlack {
  float along = 0.0f;
  float across = 0.0f;
};
[[nodiscard]] ParkingSlack SlackOf(const BayData& bay, const BusData& bus);

/// Whether a bus standing at `busPose` touches any of the volumes of the bay at
/// `bayPose`, seen from above (body and markers against every volume).
[[nodiscard]] bool MeetsBay(const BayData& bay, const GroundPose& bayPose, const BusData& bus,
                            const GroundPose& busPose);

/// The height of a bus's markers above the ground (the middle of its body).
[[nodiscard]] inline float MarkerHeight(const BusData& bus) {
  return bus.groundClearance + bus.bodySize.y * 0.5f;
}

}  // namespace busdrive::scenes
