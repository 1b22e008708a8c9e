#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_overlay.hpp"
#include "platform/ads/ad_types.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"

namespace engine {

class FullScreenAd;

/// How the simulated advertising network behaves. Chances are 0..1.
struct AdNetworkSettings {
  /// The same seed and the same calls give the same delays, failures and skips.
  std::uint64_t seed = 1;
  /// Seconds of real (unscaled) time a load takes, drawn evenly in this range.
  float minLoadSeconds = 0.5f;
  float maxLoadSeconds = 1.5f;
  /// Share of loads that fail with no advert to serve. The game's default
  /// network always fills; tests and tools set failures.
  float failureChance = 0.0f;
  /// Share of rewarded adverts the simulated viewer closes early, without the
  /// reward (a player may also close one early with its close button).
  float skipChance = 0.0f;
  /// Seconds a full-screen advert runs before it closes by itself.
  float advertSeconds = 5.0f;
  /// What a rewarded advert reports as earned.
  std::string rewardType = "coins";
  double rewardAmount = 10.0;
};

/// The advertising network of the game: a simulation, labelled as one on
/// screen, that stands in for a real network. It delivers every advert
/// event from the frame loop (after LateUpdate, on real time, so adverts
/// load and play while game time is stopped), in the order the events fall
/// due. A load with an empty advert unit id always fails.
///
/// One full-screen advert is on screen at a time. While it is, game time is
/// held stopped, as when a real advert takes over the screen; when it
/// closes, the time scale is what it was before, or the last value the game
/// set meanwhile.
class AdNetwork : public EngineSystem {
 public:
  /// The network of the current engine (created on first use).
  static AdNetwork& Current();

  /// Replaces the settings and restarts the draws from the new seed.
  void Configure(const AdNetworkSettings& settings);
  [[nodiscard]] const AdNetworkSettings& settings() const { return settings_; }

  /// Records the application's id; loads do not wait for it.
  void Initialize(std::string appId);
  [[nodiscard]] bool initialized() const { return initialized_; }
  [[nodiscard]] const std::string& appId() const { return appId_; }

  /// The advert on screen, or nullptr.
  [[nodiscard]] FullScreenAd* onScreen() const { return shown_ ? shown_->ad.get() : nullptr; }
  /// The viewer presses the close button of the advert on screen: it closes
  /// at the next step, without a reward.
  void PressClose();
  /// The viewer clicks the advert on screen.
  void ClickAdvert();
  /// Loads requested since the network was made (all adverts).
  [[nodiscard]] int loadCount() const { return loadCount_; }

  void LateUpdate(float deltaTime) override;

  // For the adverts ------------------------------------------------------------
  struct LoadOutcome {
    float delaySeconds = 0.0f;
    std::optional<std::string> failure;  ///< the reason, when it fails
  };
  /// Draws how the next load of `adUnitId` goes.
  LoadOutcome DrawLoad(const std::string& adUnitId);
  /// Runs `action` at the first step at least `delaySeconds` of real time from now.
  void Schedule(float delaySeconds, std::function<void()> action);
  /// Puts `ad` on screen; false (logged) when another advert is there.
  bool Open(std::shared_ptr<FullScreenAd> ad);

 private:
  struct Scheduled {
    double due;
    std::uint64_t order;
    std::function<void()> action;
  };
  struct Shown {
    std::shared_ptr<FullScreenAd> ad;
    detail::FullScreenOverlay overlay;
    Connection closeClicked;
    Connection advertClicked;
    double endsAt = 0.0;
    bool earns = false;
    bool closeRequested = false;
    float heldTimeScale = 1.0f;
  };

  [[nodiscard]] double NextUniform();
  void DeliverDue();
  void StepShown();
  void CloseShown(bool earned);

  AdNetworkSettings settings_;
  std::uint64_t rngState_ = settings_.seed;
  bool initialized_ = false;
  std::string appId_;
  double now_ = 0.0;
  std::uint64_t nextOrder_ = 0;
  std::vector<Scheduled> scheduled_;
  std::optional<Shown> shown_;
  int loadCount_ = 0;
};

}  // namespace engine
