#include "scenes/bay_layout.hpp"

#include <algorithm>
#include <cmath>

namespace busdrive::scenes {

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

}  // namespace busdrive::scenes
