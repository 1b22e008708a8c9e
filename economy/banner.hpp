#pragma once

#include <memory>
#include <string>

#include "platform/ads/banner_view.hpp"
#include "platform/core/component.hpp"

/// A top banner for the screen that carries this component: loaded when the
/// component starts, shown while the component is active and enabled, and
/// removed with it, so a banner never outlives its screen or piles up over
/// scene loads.
class banner : public engine::Component {
 public:
  /// Build configuration.
  std::string bannerAdUnitId;
  std::string testDeviceId;

  /// Requests the standard-size banner at the top of the screen, with a
  /// request whose only settings are the two test devices.
  void showBannerAd();
  /// The banner once requested, else null.
  [[nodiscard]] const std::shared_ptr<engine::BannerView>& view() const { return view_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::BannerView> view_;
};
