/*
 * Carries out the actions behind menu buttons: loading scenes, opening pages, lowering quality,
 * quitting and switching panels. The start screen and the Success panel share OpenStorePage, and
 * actions that combine a scene change with an interstitial ask for the scene first. Success also
 * writes its loading text before the loads of Continue, Retry and Exit.
 */
#include "ui/navigation.hpp"

#include "economy/admob_req.hpp"
#include "platform/app/application.hpp"
#include "platform/app/quality_settings.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "save/pref_keys.hpp"
#include "ui/profile_form.hpp"

namespace Korvane::UI {

void OpenStorePage(const std::string& storePage) {
  if (storePage.empty()) {
    engine::Debug::LogWarning("No store page is set: nothing to open");
    return;
  }
  engine::Application::OpenURL(storePage + engine::Application::State().identifier());
}

void ShowInterstitialIfAny() {
  // The controller is looked up at the time of the call, so no reference is kept across scene
  // changes.
  if (auto* adverts = engine::FindObjectOfType<AdmobReq>()) adverts->ShowInterstitial();
}

void StartScreen::NextLevel() {
  StartCoroutine(LoadGarageCR());
  ShowInterstitialIfAny();
}

engine::Routine StartScreen::LoadGarageCR() {
  // Lets the current frame finish before loading begins. The second wait keeps the routine going
  // until the load is done.
  co_await engine::WaitForEndOfFrame();
  co_await engine::WaitFor(engine::SceneManager::LoadSceneAsync("Garage"));
}

void StartScreen::RateUs() { OpenStorePage(storePage); }

void StartScreen::MoreGames() { engine::Application::Quit(); }

void Success::ShowLoading() {
  if (LoadingTXT) LoadingTXT->SetText("Loading...");
}

void Success::Continue() {
  ShowLoading();
  const std::string key(Korvane::Utils::PrefKeys::TruckLevelID);
  // Stored before the scene is loaded again, so code reading the key in the new scene finds the
  // advanced number: 3 becomes 4.
  engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key) + 1);
  engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

void Success::Retry() {
  ShowLoading();
  engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

void Success::Exit() {
  ShowLoading();
  engine::SceneManager::LoadScene(garageName);
}

void Success::anamenu() {
  engine::SceneManager::LoadScene("Giris");
  ShowInterstitialIfAny();
}

void Success::drift() { engine::SceneManager::LoadScene("drift"); }
void Success::oyungir() { engine::SceneManager::LoadScene("Garage"); }
void Success::oyver() { OpenStorePage(storePage); }
void Success::more() { engine::Application::OpenURL(moreGamesAddress); }
void Success::kalitele() { engine::QualitySettings::SetQualityLevel(0, true); }

// The `UI::` prefix is needed in these three methods: without it the name would find the member
// itself, which would call itself without end.
void PhoneMenu::SetTrue(engine::GameObject* target) { UI::SetTrue(target); }
void PhoneMenu::SetFalse(engine::GameObject* target) { UI::SetFalse(target); }
void PhoneMenu::ToggleObject(engine::GameObject* target) { UI::ToggleObject(target); }

void PhoneMenu::LoadLevel(const std::string& name) {
  engine::SceneManager::LoadScene(name);
  ShowInterstitialIfAny();
}

}  // namespace Korvane::UI
