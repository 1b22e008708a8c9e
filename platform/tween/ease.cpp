/*
 * Maps a tween's progress to an eased share with pure functions that keep no state. Evaluate first
 * brings progress into 0..1, then picks a curve. The sine, quad, cubic and back shapes are written
 * out only as in curves; the out curves turn them round as 1 - in(1 - t), and InOut joins both
 * halves. Bounce goes the other way: its in curve is derived from OutBounce.
 */
#include "platform/tween/ease.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The overshoot of the back curves: about 10 % beyond the end.
constexpr float kBackOvershoot = 1.70158f;

// Four parabolic hops, each lower than the one before, landing at 1.
float OutBounce(float t) {
  // Must equal kSpan squared so that the hops meet at 1: the first ends at t = 1 / 2.75, where
  // 7.5625 * t * t is 1.
  constexpr float kHeight = 7.5625f;
  constexpr float kSpan = 2.75f;
  if (t < 1.0f / kSpan) return kHeight * t * t;
  if (t < 2.0f / kSpan) {
    t -= 1.5f / kSpan;
    return kHeight * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kHeight * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kHeight * t * t + 0.984375f;
}

// Dips below zero until t passes about 0.63; t = 0.5 gives about -0.088.
float InBack(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }

// The in-out curves run the in curve over the first half and its mirror over the second.
template <class In>
float InOut(float t, In in) {
  // With the quad curve, 0.25 gives 0.125 and 0.75 gives 0.875.
  return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

}  // namespace

float Evaluate(Ease ease, float progress) {
  // NaN is tested apart because clamp would pass it through; it counts as the start.
  const float t = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
  const auto inSine = [](float x) { return 1.0f - std::cos(x * kPi / 2.0f); };
  const auto inQuad = [](float x) { return x * x; };
  const auto inCubic = [](float x) { return x * x * x; };
  const auto inBounce = [](float x) { return 1.0f - OutBounce(1.0f - x); };
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return inSine(t);
    case Ease::OutSine:
      return 1.0f - inSine(1.0f - t);
    case Ease::InOutSine:
      return InOut(t, inSine);
    case Ease::InQuad:
      return inQuad(t);
    case Ease::OutQuad:
      return 1.0f - inQuad(1.0f - t);
    case Ease::InOutQuad:
      return InOut(t, inQuad);
    case Ease::InCubic:
      return inCubic(t);
    case Ease::OutCubic:
      return 1.0f - inCubic(1.0f - t);
    case Ease::InOutCubic:
      return InOut(t, inCubic);
    case Ease::InBack:
      return InBack(t);
    case Ease::OutBack:
      return 1.0f - InBack(1.0f - t);
    case Ease::InOutBack:
      return InOut(t, InBack);
    case Ease::InBounce:
      return inBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(t, inBounce);
  }
  return t;
}

}  // namespace engine
