#pragma once

#include <cstdint>

namespace engine {

/// The game's random numbers: one process-wide generator, reproducible
/// under a seed (the demo's --seed), so a headless run can be replayed.
class Random {
 public:
  static void InitState(std::uint64_t seed);
  /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// A float in [0, 1].
  static float value();
};

}  // namespace engine
