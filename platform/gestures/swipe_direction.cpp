#include "platform/gestures/swipe_direction.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kHalfSector = 22.5;
constexpr double kSector = 45.0;

SwipeDirection Classify(double degrees) {
  // Into [-22.5, 337.5), the range whose first sector is centred on 0.
  degrees = std::fmod(degrees, 360.0);
  if (degrees < -kHalfSector) degrees += 360.0;
  if (degrees >= 360.0 - kHalfSector) degrees -= 360.0;
  constexpr std::array<SwipeDirection, 8> kInOrder = {
      SwipeDirection::Right,  SwipeDirection::UpRight,  SwipeDirection::Up,
      SwipeDirection::UpLeft, SwipeDirection::Left,     SwipeDirection::DownLeft,
      SwipeDirection::Down,   SwipeDirection::DownRight};
  // A sector ends at its upper border inclusive, so a border angle stays in
  // the earlier sector; what is left over is the last sector.
  for (std::size_t i = 0; i + 1 < kInOrder.size(); ++i) {
    if (degrees <= kHalfSector + kSector * static_cast<double>(i)) return kInOrder[i];
  }
  return kInOrder.back();
}

}  // namespace

SwipeDirection SwipeDirectionOfAngle(float degrees) { return Classify(degrees); }

SwipeDirection GetSwipeDirection(Vector2 move) {
  if (move.x == 0.0f && move.y == 0.0f) return SwipeDirection::Right;
  const double radians = std::atan2(static_cast<double>(move.y), static_cast<double>(move.x));
  return Classify(radians * 180.0 / std::numbers::pi);
}

}  // namespace engine
