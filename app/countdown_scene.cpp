/*
 * Runs a small scene to its end without a window: a component counts down in a coroutine, raises a
 * stored counter and then sets a flag. RunCountdown steps the engine until it sees that flag or
 * the time limit passes, and turns the outcome into 0 or 1.
 */
#include "app/countdown_scene.hpp"

#include "app/headless_session.hpp"

#include "platform/core/runtime.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/text/net_format.hpp"

namespace busdrive {
namespace {

class Countdown : public engine::Component {
 public:
  void Start() override { StartCoroutine(CountDown()); }
  [[nodiscard]] bool finished() const { return finished_; }

 private:
  engine::Routine CountDown() {
    for (int left = 3; left > 0; --left) {
      engine::Debug::Log("Count-down: " + engine::NetFormat::Int(left));
      co_await engine::WaitForSeconds(1.0f);
    }
    const int runs = engine::PlayerPrefs::GetInt(kCountdownRunsKey) + 1;
    engine::PlayerPrefs::SetInt(kCountdownRunsKey, runs);
    engine::PlayerPrefs::Save();
    engine::Debug::Log("Count-down finished; runs so far: " + engine::NetFormat::Int(runs));
    // Set last, so that whoever waits for the flag finds the count already stored.
    finished_ = true;
  }
  bool finished_ = false;
};

// The count itself takes three one-second waits, so the limit leaves ample room.
constexpr float kCountdownTimeoutSeconds = 10.0f;

}  // namespace

void RegisterCountdownScene(engine::Engine& engine) {
  engine.RegisterScene(kCountdownSceneName, [](engine::Scene& scene) {
    scene.CreateGameObject("Countdown").AddComponent<Countdown>();
  });
}

int RunCountdown(const std::filesystem::path& saveFolder) {
  HeadlessSession session(saveFolder);
  RegisterCountdownScene(session.engine());
  session.engine().LoadScene(kCountdownSceneName);
  const bool finished = session.RunUntil(
      [&] {
        const auto* countdown = session.engine().FindObjectOfType<Countdown>();
        return countdown && countdown->finished();
      },
      kCountdownTimeoutSeconds);
  session.Quit();
  return finished ? 0 : 1;
}

}  // namespace busdrive
