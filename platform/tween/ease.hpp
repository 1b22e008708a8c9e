#pragma once

namespace engine {

/// The named ease curves of the tweens: how a tween's progress (0..1 of its
/// duration) maps to the share of the way from its start value to its end
/// value. Every curve passes through 0 at the start and 1 at the end; the
/// bounce and back curves leave 0..1 on the way.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The share of the way at `progress`; progress outside 0..1 is clamped.
[[nodiscard]] float Evaluate(Ease ease, float progress);

}  // namespace engine
