#pragma once

#include <cstdint>

namespace engine {

/// Clocks are summed in steps and 0.1f is a little more than 0.1: a wait is
/// over when the clock is within this many seconds of its end.
inline constexpr double kClockTolerance = 1e-6;

/// Clocks of the running engine. Scaled time stops at time scale 0; inside
/// FixedUpdate, deltaTime is the fixed step.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;

  [[nodiscard]] static float time();
  [[nodiscard]] static float unscaledTime();
  [[nodiscard]] static float deltaTime();
  [[nodiscard]] static float unscaledDeltaTime();
  [[nodiscard]] static float timeScale();
  /// Negative values are clamped to 0.
  static void SetTimeScale(float scale);
  [[nodiscard]] static std::uint64_t frameCount();
  [[nodiscard]] static float fixedDeltaTime() { return kFixedDeltaTime; }
  [[nodiscard]] static float fixedTime();
};

/// The engine's clock values; Time reads the running engine's.
struct Clock {
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0.0;
};

}  // namespace engine
