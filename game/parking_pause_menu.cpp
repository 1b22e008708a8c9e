/*
 * Holds the scene's pause back until its opening fade is over, and pauses by setting the global
 * time scale to 0. Awake shows the fade, Start launches FadeOut, and that routine sets `started`;
 * until then Pause returns at once, whether called directly or through Escape. Resume, Retry and
 * Exit each put the scale back to 1, so no way out leaves game time stopped.
 */
#include "game/parking_pause_menu.hpp"

#include "game/parking_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/graphic.hpp"

namespace {

constexpr const char* kPleaseWait = "Please Wait...";

void Write(const engine::Ref<engine::Text>& text, const char* words) {
  if (engine::Text* live = text.get()) live->SetText(words);
}

}  // namespace

void PauseMen::Awake() { parking::Show(startFade, true); }

void PauseMen::Start() {
  engine::Time::SetTimeScale(1.0f);
  StartCoroutine(FadeOut());
}

engine::Routine PauseMen::FadeOut() {
  co_await engine::WaitForSeconds(fadeTime);
  parking::Show(startFade, false);
  started = true;
}

void PauseMen::Update() {
  // Escape opens the menu but does not close it: pressed again while paused, it repeats the same
  // two settings.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Pause();
}

void PauseMen::Pause() {
  if (!started) return;
  parking::Show(PauseMenu, true);
  engine::Time::SetTimeScale(0.0f);
}

void PauseMen::Resume() {
  parking::Show(mobileControlls, true);
  parking::Show(PauseMenu, false);
  engine::Time::SetTimeScale(1.0f);
}

void PauseMen::Retry() {
  Write(LoadingText, kPleaseWait);
  parking::Show(PauseMenu, false);
  engine::Time::SetTimeScale(1.0f);
  engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

void PauseMen::Exit() {
  if (engine::Text* text = LoadingText.get()) text->gameObject().SetActive(true);
  engine::Time::SetTimeScale(1.0f);
  Write(LoadingText, kPleaseWait);
  engine::SceneManager::LoadSceneAsync(garageName);
}
