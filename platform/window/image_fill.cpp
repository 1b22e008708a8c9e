/*
 * Works out which part of the unit square a partly filled image covers, as a flat list of triangle
 * corners. FillTriangles limits the amount and sends straight fills to Box. Radial ones go through
 * RadialSweep, which turns method and origin into a pivot, a start angle and a signed sweep, and
 * on to Radial, which builds a fan around the pivot with outer points from Boundary.
 */
#include "platform/window/image_fill.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTurn = 2.0f * kPi;

/// Where a radial fill turns: its centre, the direction it starts from and the
/// angle a full fill sweeps (radians, counter-clockwise positive).
struct Sweep {
  Vector2 pivot;
  float start;
  float total;
};

float Degrees(float degrees) { return degrees * kPi / 180.0f; }

// `origin` indexes the tables, so it must be 0 to 3; FillTriangles sees to that. The quarter and
// half sweeps are centred on the inward direction: Radial90 at corner 0 looks along 45 degrees, so
// clockwise it starts at 45 + 45 = 90 and turns by -90 to end at 0.
Sweep RadialSweep(Image::FillMethod method, int origin, bool clockwise) {
  const float turn = clockwise ? -1.0f : 1.0f;
  switch (method) {
    case Image::FillMethod::Radial90: {
      constexpr Vector2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      constexpr float kInward[] = {45.0f, -45.0f, -135.0f, 135.0f};
      return {kCorners[origin], Degrees(kInward[origin] - turn * 45.0f), turn * Degrees(90.0f)};
    }
    case Image::FillMethod::Radial180: {
      constexpr Vector2 kEdges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      constexpr float kInward[] = {90.0f, 0.0f, -90.0f, 180.0f};
      return {kEdges[origin], Degrees(kInward[origin] - turn * 90.0f), turn * Degrees(180.0f)};
    }
    default: {
      constexpr float kSides[] = {-90.0f, 0.0f, 90.0f, 180.0f};
      return {Vector2{0.5f}, Degrees(kSides[origin]), turn * kTurn};
    }
  }
}

/// Where the ray from `from` along `angle` leaves the unit square.
Vector2 Boundary(Vector2 from, float angle) {
  const Vector2 direction{std::cos(angle), std::sin(angle)};
  float reach = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 2; ++axis) {
    // The nearest wall ahead wins. An axis the ray barely moves along is left out: from (0, 0)
    // straight up, rounding can make the cosine a tiny negative, which would give a reach of 0 and
    // flatten the triangle.
    if (direction[axis] > 1e-6f) reach = std::min(reach, (1.0f - from[axis]) / direction[axis]);
    if (direction[axis] < -1e-6f) reach = std::min(reach, -from[axis] / direction[axis]);
  }
  return from + direction * reach;
}

std::vector<Vector2> Radial(const Sweep& sweep, float amount) {
  // Between two neighbouring angles of the fan the boundary is one straight
  // edge as long as every corner the sweep passes is one of the angles.
  std::vector<float> shares{0.0f, amount};
  // For example, Radial360 from the bottom, counter-clockwise, with amount 0.5 passes (1, 0) at
  // share 0.125 and (1, 1) at 0.375; (0, 1) at 0.625 is beyond the amount. The shares 0, 0.125,
  // 0.375 and 0.5 make three triangles.
  for (const Vector2 corner : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}) {
    const Vector2 toCorner = corner - sweep.pivot;
    // A corner that is the pivot itself has no direction.
    if (glm::length(toCorner) < 1e-6f) continue;
    float turned = (std::atan2(toCorner.y, toCorner.x) - sweep.start) * (sweep.total > 0 ? 1 : -1);
    // Brings the angle into one positive turn, so -90 degrees becomes 270; a single fmod would
    // keep the minus sign.
    turned = std::fmod(std::fmod(turned, kTurn) + kTurn, kTurn);
    const float share = turned / std::abs(sweep.total);
    if (share > 0.0f && share < amount) shares.push_back(share);
  }
  std::sort(shares.begin(), shares.end());
  std::vector<Vector2> triangles;
  for (std::size_t i = 0; i + 1 < shares.size(); ++i) {
    triangles.push_back(sweep.pivot);
    triangles.push_back(Boundary(sweep.pivot, sweep.start + sweep.total * shares[i]));
    triangles.push_back(Boundary(sweep.pivot, sweep.start + sweep.total * shares[i + 1]));
  }
  return triangles;
}

std::vector<Vector2> Box(Vector2 min, Vector2 max) {
  return {min, {max.x, min.y}, max, min, max, {min.x, max.y}};
}

}  // namespace

std::vector<Vector2> FillTriangles(Image::FillMethod method, int origin, bool clockwise,
                                   float amount) {
  // std::clamp passes NaN through, and NaN would also get past the test for an empty fill below.
  amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return {};
  switch (method) {
    case Image::FillMethod::Horizontal:
      return origin == 1 ? Box({1.0f - amount, 0.0f}, {1.0f, 1.0f})
                         : Box({0.0f, 0.0f}, {amount, 1.0f});
    case Image::FillMethod::Vertical:
      return origin == 1 ? Box({0.0f, 1.0f - amount}, {1.0f, 1.0f})
                         : Box({0.0f, 0.0f}, {1.0f, amount});
    case Image::FillMethod::Radial90:
    case Image::FillMethod::Radial180:
    case Image::FillMethod::Radial360:
      return Radial(RadialSweep(method, origin >= 0 && origin <= 3 ? origin : 0, clockwise),
                    amount);
  }
  return {};
}

}  // namespace engine
