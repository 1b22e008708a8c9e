// The sound: one buffer of SDL's audio thread (1024 stereo frames at 48 kHz,
// 21 ms of sound) mixed from N looping, resampled voices, and the main
// thread's report of N playing sources and of Day_Scene. Run from the `bench` preset:
// build/bench/bench/audio_mixer_bench.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/headless_session.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/window/audio_gather.hpp"
#include "platform/window/audio_mixer.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/truck_sounds.hpp"

namespace {

constexpr int kOutputRate = 48000;
constexpr std::size_t kBufferFrames = 1024;

void BM_MixOneBuffer(benchmark::State& state) {
  engine::AudioMix sounds;
  for (int i = 0; i < state.range(0); ++i) {
    engine::MixVoice voice;
    voice.id = static_cast<std::uint64_t>(i + 1);
    voice.clip = busdrive::scenes::GetTruckSounds().engineLoop;
    voice.rate = 1.3f + 0.01f * static_cast<float>(i);
    voice.loop = true;
    voice.spatialBlend = 0.5f;
    voice.place = {static_cast<float>(i), 0.0f, 5.0f};
    sounds.voices.push_back(voice);
  }
  engine::AudioMixer mixer(kOutputRate);
  mixer.Take(sounds);
  std::vector<float> stereo(kBufferFrames * 2);
  for (auto _ : state) {
    mixer.Mix(stereo);
    benchmark::DoNotOptimize(stereo.data());
  }
}
BENCHMARK(BM_MixOneBuffer)->Arg(1)->Arg(8)->Arg(32);

void BM_GatherSounds(benchmark::State& state) {
  const engine::QuietConsole quiet;
  engine::Engine engine;
  for (int i = 0; i < state.range(0); ++i) {
    auto& source =
        engine.activeScene().CreateGameObject("Speaker").AddComponent<engine::AudioSource>();
    source.SetClip(busdrive::scenes::GetTruckSounds().engineLoop);
    source.SetLoop(true);
    source.Play();
  }
  engine.Tick(0.02f);
  for (auto _ : state) benchmark::DoNotOptimize(engine::GatherSounds(engine));
}
BENCHMARK(BM_GatherSounds)->Arg(10)->Arg(100);

// The report of a frame of Day_Scene: every component of the town is looked at.
void BM_GatherSoundsDayScene(benchmark::State& state) {
  const engine::QuietConsole quiet;
  busdrive::HeadlessSession session;
  busdrive::scenes::RegisterDayScene(session.engine());
  session.engine().LoadScene(busdrive::scenes::kDaySceneName);
  for (int frame = 0; frame < 10; ++frame) {
    session.engine().Tick(busdrive::HeadlessSession::kFrameSeconds);
  }
  for (auto _ : state) benchmark::DoNotOptimize(engine::GatherSounds(session.engine()));
}
BENCHMARK(BM_GatherSoundsDayScene);

}  // namespace
