#include "platform/core/random.hpp"

#include <random>

namespace engine {
namespace {
// mt19937_64 gives the same sequence on every platform for a seed; the
// distributions are written out here because std's differ between libraries.
std::mt19937_64& Generator() {
  static std::mt19937_64 generator(20261223);
  return generator;
}
}  // namespace

void Random::InitState(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                               static_cast<std::int64_t>(minInclusive));
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(Generator()() % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 give [0, 1] with both ends reachable.
  return static_cast<float>(Generator()() >> 40) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
