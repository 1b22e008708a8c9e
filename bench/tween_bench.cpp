// Costs of the package stand-ins that run every frame: fill tweens and the
// simulated advertising network's step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/ads/ad_network.hpp"
#include "platform/ads/ad_request.hpp"
#include "platform/ads/full_screen_ad.hpp"
#include "platform/core/runtime.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"

namespace {

// One tween step of N running fill tweens with a bounce curve; per tween.
void BM_FillTweenStep(benchmark::State& state) {
  engine::Engine world;
  const auto count = static_cast<int>(state.range(0));
  std::vector<engine::Image*> images;
  for (int i = 0; i < count; ++i) {
    images.push_back(&world.activeScene().CreateGameObject("g").AddComponent<engine::Image>());
  }
  auto& tweens = world.System<engine::TweenSystem>();
  world.Tick(0.02f);
  for (engine::Image* image : images) {
    // Long enough that none ends while the benchmark runs.
    tweens.FillAmount(*image, 1.0f, 1.0e9f).SetEase(engine::Ease::InOutBounce);
  }
  for (auto _ : state) tweens.LateUpdate(0.02f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FillTweenStep)->Arg(100)->Arg(10000);

// One network step with N loads pending (none due); per pending load.
void BM_AdNetworkStepWithPendingLoads(benchmark::State& state) {
  engine::Engine world;
  auto& network = world.System<engine::AdNetwork>();
  engine::AdNetworkSettings settings;
  settings.minLoadSeconds = 1.0e9f;
  settings.maxLoadSeconds = 1.0e9f;
  network.Configure(settings);
  const auto count = static_cast<int>(state.range(0));
  std::vector<std::shared_ptr<engine::RewardedAd>> ads;
  for (int i = 0; i < count; ++i) {
    ads.push_back(std::make_shared<engine::RewardedAd>("unit"));
    ads.back()->LoadAd(engine::AdRequestBuilder().Build());
  }
  world.Tick(0.02f);
  for (auto _ : state) network.LateUpdate(0.02f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AdNetworkStepWithPendingLoads)->Arg(4)->Arg(1000);

}  // namespace
