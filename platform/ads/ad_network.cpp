/*
 * Simulates an advertising network on its own clock of unscaled time. Each LateUpdate advances the
 * clock, runs the scheduled events that have fallen due, then steps the advert on screen. Adverts
 * draw their load result here, schedule its delivery and ask Open for the screen. Load delays,
 * failures and skips all come from one seeded generator, so the order of calls decides which draw
 * each one gets.
 */
#include "platform/ads/ad_network.hpp"

#include <algorithm>

#include "platform/ads/full_screen_ad.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

namespace engine {

AdNetwork& AdNetwork::Current() { return Engine::Current().System<AdNetwork>(); }

void AdNetwork::Configure(const AdNetworkSettings& settings) {
  settings_ = settings;
  rngState_ = settings.seed;
}

void AdNetwork::Initialize(std::string appId) {
  appId_ = std::move(appId);
  initialized_ = true;
}

double AdNetwork::NextUniform() {
  // splitmix64: small, fast and the same on every compiler and library.
  std::uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The largest 53-bit value still gives a result below 1, so a chance of 0 never passes a "draw <
  // chance" test and a chance of 1 always does.
  return static_cast<double>(z >> 11) * 0x1.0p-53;  // 53 bits into [0, 1)
}

AdNetwork::LoadOutcome AdNetwork::DrawLoad(const std::string& adUnitId) {
  ++loadCount_;
  // Two draws per load, whatever the outcome, so one load never shifts the next.
  const double delayDraw = NextUniform();
  const double failureDraw = NextUniform();
  LoadOutcome outcome;
  // A maximum below the minimum counts as no range, and each load then takes the minimum. With 0.5
  // to 1.5 seconds, a draw of 0.25 gives 0.75 seconds.
  const float span = std::max(settings_.maxLoadSeconds - settings_.minLoadSeconds, 0.0f);
  outcome.delaySeconds = settings_.minLoadSeconds + static_cast<float>(delayDraw) * span;
  if (adUnitId.empty()) {
    outcome.failure = "Invalid request: the advert unit id is empty";
  } else if (failureDraw < settings_.failureChance) {
    outcome.failure = "No fill: the simulated network had no advert to serve";
  }
  return outcome;
}

void AdNetwork::Schedule(float delaySeconds, std::function<void()> action) {
  // The order number separates events with equal due times, so they run in the order they were
  // scheduled.
  scheduled_.push_back({now_ + std::max(delaySeconds, 0.0f), nextOrder_++, std::move(action)});
}

bool AdNetwork::Open(std::shared_ptr<FullScreenAd> ad) {
  // Refused before any draw is made, so a rejected advert does not shift the random sequence.
  if (shown_) {
    Debug::LogWarning("An advert is already on screen; advert unit '" + ad->adUnitId() +
                      "' is not shown");
    return false;
  }
  Shown shown;
  shown.earns = ad->rewarded();
  shown.endsAt = now_ + settings_.advertSeconds;
  if (ad->rewarded()) {
    // Two draws per rewarded advert: whether the simulated viewer skips, and when.
    const bool skips = NextUniform() < settings_.skipChance;
    const double skipShare = NextUniform();
    if (skips) {
      shown.earns = false;
      // For a 5 second advert, a share of 0.4 closes it after 2 seconds.
      shown.endsAt = now_ + settings_.advertSeconds * skipShare;
    }
  }
  shown.ad = std::move(ad);
  shown.overlay = detail::BuildFullScreenOverlay(shown.ad->rewarded());
  if (Text* countDown = shown.overlay.countDown.get()) {
    countDown->SetText(detail::CountDownText(settings_.advertSeconds));
  }
  if (Button* close = shown.overlay.closeButton.get()) {
    shown.closeClicked = close->onClick.Subscribe([this] { PressClose(); });
  }
  if (Button* advert = shown.overlay.advertButton.get()) {
    shown.advertClicked = advert->onClick.Subscribe([this] { ClickAdvert(); });
  }
  // Read before time is stopped; otherwise closing would restore a scale of zero.
  shown.heldTimeScale = Time::timeScale();
  Time::SetTimeScale(0.0f);
  shown_ = std::move(shown);
  return true;
}

void AdNetwork::PressClose() {
  if (shown_) shown_->closeRequested = true;
}

void AdNetwork::ClickAdvert() {
  if (shown_) shown_->ad->Click();
}

void AdNetwork::LateUpdate(float /*deltaTime*/) {
  now_ += Time::unscaledDeltaTime();
  // Due events go first, so an opening event that was already waiting is raised before StepShown
  // can close its advert.
  DeliverDue();
  StepShown();
}

void AdNetwork::DeliverDue() {
  // Events that fall due now, in due order; what they schedule waits for a later step.
  std::vector<Scheduled> due;
  // Due events are moved out before any of them runs, because an action may call Schedule, which
  // changes this vector.
  std::erase_if(scheduled_, [&](Scheduled& event) {
    if (event.due > now_ + kClockTolerance) return false;
    due.push_back(std::move(event));
    return true;
  });
  std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Scheduled& event : due) event.action();
}

void AdNetwork::StepShown() {
  if (!shown_) return;
  // Hold game time: a time scale the game set meanwhile is what returns at close.
  if (const float scale = Time::timeScale(); scale != 0.0f) {
    shown_->heldTimeScale = scale;
    Time::SetTimeScale(0.0f);
  }
  // The close button is checked before the end time, so a press handled in the step where the
  // advert runs out still forfeits the reward.
  if (shown_->closeRequested) {
    CloseShown(false);
  } else if (now_ + kClockTolerance >= shown_->endsAt) {
    CloseShown(shown_->earns);
  } else if (Text* countDown = shown_->overlay.countDown.get()) {
    countDown->SetText(detail::CountDownText(static_cast<float>(shown_->endsAt - now_)));
  }
}

void AdNetwork::CloseShown(bool earned) {
  // The slot is emptied, the overlay destroyed and the time scale restored before the handlers
  // run, so a handler can open the next advert at once and that one saves the right time scale.
  Shown shown = std::move(*shown_);
  shown_.reset();
  if (GameObject* root = shown.overlay.root.get()) Engine::Current().DestroyImmediate(*root);
  Time::SetTimeScale(shown.heldTimeScale);
  // The advert stays alive through its own handlers, which may drop it.
  const std::shared_ptr<FullScreenAd> ad = shown.ad;
  ad->Close(earned, AdReward{settings_.rewardType, settings_.rewardAmount});
}

}  // namespace engine
