#pragma once

/// Build configuration: the application id, advert unit ids and test-device
/// id the advert components are set up with. They name units of the game's
/// simulated advertising network; a build for another network sets its own.
namespace Korvane::Controllers::AdIdentifiers {

inline constexpr const char* kAppId = "busdrive-simulated-app";
inline constexpr const char* kRewardedAdUnitId = "busdrive-rewarded";
inline constexpr const char* kInterstitialAdUnitId = "busdrive-interstitial";
inline constexpr const char* kTopBannerAdUnitId = "busdrive-top-banner";
inline constexpr const char* kTestDeviceId = "busdrive-test-device";

}  // namespace Korvane::Controllers::AdIdentifiers
