#include "scenes/bay_layout.hpp"

#include <algorithm>
#include <cmath>

namespace busdrive::scenes {
namespace {

/// A rectangle on the ground: centre, half sizes across and along, and the
/// unit vectors of those two directions.
struct Footprint {
  engine::Vector2 centre{0.0f};
  engine::Vector2 half{0.0f};
  engine::Vector2 across{1.0f, 0.0f};
  engine::Vector2 along{0.0f, 1.0f};
};

Footprint FootprintAt(const GroundPose& pose, engine::Vector2 localCentre, engine::Vector2 size) {
  const float heading = glm::radians(pose.heading);
  // Headings turn clockwise from north (+z): along is (sin, cos), across its right.
  const engine::Vector2 along{std::sin(heading), std::cos(heading)};
  const engine::Vector2 across{along.y, -along.x};
  return {pose.position + across * localCentre.x + along * localCentre.y, size * 0.5f, across,
          along};
}

float Reach(const Footprint& box, engine::Vector2 axis) {
  return box.half.x * std::fabs(glm::dot(box.across, axis)) +
         box.half.y * std::fabs(glm::dot(box.along, axis));
}

/// Separating axes: apart when some edge direction parts their shadows.
bool Overlap(const Footprint& a, const Footprint& b) {
  const engine::Vector2 gap = b.centre - a.centre;
  for (const engine::Vector2 axis : {a.across, a.along, b.across, b.along}) {
    if (std::fabs(glm::dot(gap, axis)) >= Reach(a, axis) + Reach(b, axis)) return false;
  }
  return true;
}

}  // namespace

std::array<BayVolume, 6> LayOutBay(const BayData& bay) {
  const float up = bay.volumeHeight * 0.5f;
  const float side = bay.width * 0.5f;
  const float end = bay.length * 0.5f;
  const engine::Vector3 corner{bay.cornerSize.x, bay.volumeHeight, bay.cornerSize.y};
  const engine::Vector3 face{bay.endSize.x, bay.volumeHeight, bay.endSize.y};
  return {{
      {BayVolumeKind::Back, {0.0f, up, -end}, face},
      {BayVolumeKind::BackLeft, {-side, up, -end}, corner},
      {BayVolumeKind::BackRight, {side, up, -end}, corner},
      {BayVolumeKind::Front, {0.0f, up, end}, face},
      {BayVolumeKind::FrontLeft, {-side, up, end}, corner},
      {BayVolumeKind::FrontRight, {side, up, end}, corner},
  }};
}

ParkingSlack SlackOf(const BayData& bay, const BusData& bus) {
  // Boxes overlap when their centres are closer than their half sizes summed.
  const float lengthDifference = std::fabs(bus.bodySize.z - bay.length) * 0.5f;
  const float markerReach = (bay.endSize.y + kBusMarkerSize) * 0.5f;
  const float cornerReachAlong = (bus.bodySize.z - bay.length + bay.cornerSize.y) * 0.5f;
  const float cornerReachAcross = (bus.bodySize.x - bay.width + bay.cornerSize.x) * 0.5f;
  const float markerReachAcross = (bay.endSize.x + kBusMarkerSize) * 0.5f;
  ParkingSlack slack{std::min(markerReach - lengthDifference, cornerReachAlong),
                     std::min(cornerReachAcross, markerReachAcross)};
  // Volumes stand on the ground: they must reach up to the body and its markers.
  const bool reachesUp = bay.volumeHeight > bus.groundClearance &&
                         bay.volumeHeight > MarkerHeight(bus) - kBusMarkerSize * 0.5f;
  if (!reachesUp) slack = {-1.0f, -1.0f};
  return slack;
}

bool MeetsBay(const BayData& bay, const GroundPose& bayPose, const BusData& bus,
              const GroundPose& busPose) {
  // The markers stick out of the body's front and rear faces by half their size.
  const Footprint body =
      FootprintAt(busPose, {0.0f, 0.0f}, {bus.bodySize.x, bus.bodySize.z + kBusMarkerSize});
  const auto volumes = LayOutBay(bay);
  return std::any_of(volumes.begin(), volumes.end(), [&](const BayVolume& volume) {
    return Overlap(body, FootprintAt(bayPose, {volume.center.x, volume.center.z},
                                     {volume.size.x, volume.size.z}));
  });
}

}  // namespace busdrive::scenes
