/*
 * Handles the menu's scene loads, its per-frame keys and the one-time set-up when it is created.
 * Awake applies the display settings and then seeds the save; Update reacts to key presses. The
 * two LoadLevel methods differ: one requests a plain load, the other keeps the handle of a
 * background load for callers to follow.
 */
#include "garage/main_menu.hpp"

#include <string>

#include "garage/first_run.hpp"
#include "platform/app/application.hpp"
#include "platform/app/quality_settings.hpp"
#include "platform/app/screen.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "save/pref_keys.hpp"
#include "save/saturating_add.hpp"

namespace {

// 16:9, the shape of the default 1280 by 720; it does not follow changes to `xx` or `yy`.
constexpr float kMenuAspect = 1.7777778f;

}  // namespace

void MainMenu::LoadLevel(const std::string& name) {
  if (Loading) Loading->SetActive(true);
  engine::SceneManager::LoadScene(name);
}

void MainMenu::Exit() { engine::Application::Quit(); }

void MainUtility::Awake() {
  engine::QualitySettings::SetQualityLevel(0, true);
  engine::Screen::SetResolution(xx, yy, true);
  if (engine::Camera* camera = engine::Camera::main()) camera->SetAspect(kMenuAspect);
  // Can run each time a menu is created, since it writes nothing once the marker is set.
  garage::WriteFirstRunDefaults(startingScore);
}

void MainUtility::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::Escape) && exitMenu) ToggleObject(*exitMenu);
  if (Input::GetKeyDown(KeyCode::E)) {
    const std::string key(Korvane::Utils::PrefKeys::Coins);
    // SaturatingAdd replaces a plain +, whose signed overflow would be undefined for a balance
    // near the int limit.
    engine::PlayerPrefs::SetInt(
        key, Korvane::Utils::SaturatingAdd(engine::PlayerPrefs::GetInt(key), kKeyBonus));
  }
}

void MainUtility::Exit() { engine::Application::Quit(); }

void MainUtility::SetTrue(engine::GameObject& object) { object.SetActive(true); }

void MainUtility::SetFalse(engine::GameObject& object) { object.SetActive(false); }

void MainUtility::ToggleObject(engine::GameObject& object) {
  object.SetActive(!object.activeSelf());
}

void MainUtility::LoadLevel(const std::string& name) {
  if (Loading) Loading->SetActive(true);
  // A later call replaces this handle, so loading() reports only the latest request.
  loading_ = engine::SceneManager::LoadSceneAsync(name);
}

void MainUtility::OpenURL(const std::string& val) { engine::Application::OpenURL(val); }

void GarageSettings::Start() {
  if (!cameraParent) return;
  // A substring test, so a scene called "Garage2" would match the default name too.
  const bool inGarage =
      engine::SceneManager::ActiveSceneName().find(garageSceneName) != std::string::npos;
  cameraParent->SetActive(!inGarage);
}
