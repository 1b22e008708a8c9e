/*
 * Puts a notice over the game when a save fails and keeps it up with a small frame loop of its
 * own. BuildSaveFailureNotice only creates the canvas and its texts. ShowSaveFailure builds it in
 * the active scene, stops game time, then pumps events, runs a frame and presents it until a
 * dismissal, a quit request or the time limit.
 */
#include "app/save_failure_notice.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/window/frame_pacing.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/game_window.hpp"
#include "scenes/ui_parts.hpp"

namespace busdrive {
namespace {

// Above every panel of the game.
constexpr int kNoticeOrder = 100;
constexpr double kLongestShowSeconds = 60.0;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Asks for presses that began in the current frame, so it has to be called once per frame, after
// the events are pumped.
bool Dismissed() {
  using engine::Input;
  using engine::KeyCode;
  return Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::Escape) ||
         Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space);
}

}  // namespace

engine::Text& BuildSaveFailureNotice(engine::Scene& scene, const std::string& reason) {
  engine::Canvas& canvas = engine::Canvas::Create(scene, "Save Failure", kNoticeOrder);
  auto& scaler = canvas.gameObject().AddComponent<engine::CanvasScaler>();
  scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1920.0f, 1080.0f});
  engine::RectTransform& root = *canvas.rectTransform();
  // Black at 0.8 opacity, so a fifth of the game's picture still shows through.
  scenes::Paint(scenes::Cover(scene, "Shade", root), {0.0f, 0.0f, 0.0f, 0.8f});
  engine::RectTransform& panel =
      scenes::Box(scene, "Panel", root, {0.5f, 0.5f}, {0, 0}, {1400, 520});
  scenes::Paint(panel, scenes::kPanelColor);
  scenes::Write(scenes::Box(scene, "Title", panel, {0.5f, 1.0f}, {0, -40}, {1300, 90}),
                "The game could not be saved", 60);
  engine::Text& message = scenes::Write(
      scenes::Box(scene, "Reason", panel, {0.5f, 0.5f}, {0, 10}, {1300, 220}), reason, 32);
  scenes::Write(scenes::Box(scene, "Hint", panel, {0.5f, 0.0f}, {0, 40}, {1300, 60}),
                "Progress since the last save is lost. Click or press a key to close.", 30);
  return message;
}

void ShowSaveFailure(engine::FrontEnd& frontEnd, engine::GameWindow& window,
                     const std::string& reason) {
  BuildSaveFailureNotice(engine::Engine::Current().activeScene(), reason);
  // The game stands still under the notice.
  engine::Time::SetTimeScale(0.0f);
  double shown = 0.0;
  while (shown < kLongestShowSeconds) {
    SDL_PumpEvents();
    // SDL_HasEvent only looks, so the quit event stays queued. The test must come before
    // PumpEvents, which could take the event off the queue.
    if (SDL_HasEvent(SDL_QUIT)) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    frontEnd.PumpEvents();
    frontEnd.Frame(kFrameSeconds);
    window.Present();
    if (Dismissed()) return;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    engine::PaceFrame(spent, window.refreshRate());
    // Counts at least a sixtieth of a second per round, because spent leaves out the wait in
    // PaceFrame: 4 ms of work counts as about 16.7 ms, 50 ms counts in full.
    shown += std::max(spent, 1.0 / 60.0);
  }
}

}  // namespace busdrive
