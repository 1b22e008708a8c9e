#pragma once

#include <string>

namespace engine {

/// What a rewarded advert reports when its viewer earned the reward.
struct AdReward {
  std::string type;
  double amount = 0.0;
};

/// A banner's size in density-independent pixels (a 360-unit-high screen);
/// a width of kFullWidth spans the screen.
struct AdSize {
  static constexpr int kFullWidth = -1;
  int width = 320;
  int height = 50;

  /// The standard banner, 320 x 50.
  static AdSize Banner() { return {320, 50}; }
  /// A banner as wide as the screen, 50 high.
  static AdSize SmartBanner() { return {kFullWidth, 50}; }
  bool operator==(const AdSize&) const = default;
};

/// Where a banner sits.
enum class AdPosition { Top, Bottom };

}  // namespace engine
