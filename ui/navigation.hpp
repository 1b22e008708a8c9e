#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Korvane::UI {

/// The store page of the game: `storePage` (a setting of the build, e.g. an
/// app-details address ending in "id=") followed by the package identifier.
/// Without a store page nothing opens (logged).
void OpenStorePage(const std::string& storePage);

/// Shows an interstitial through the scene's interstitial controller, if
/// there is one; the scene change asked for before it happens regardless.
void ShowInterstitialIfAny();

/// The start screen's actions: on to the garage, rate the game, leave.
class StartScreen : public engine::Component {
 public:
  std::string storePage;

  /// At the end of the frame the garage starts loading in the background;
  /// an interstitial shows at once.
  void NextLevel();
  void RateUs();
  /// Ends the game; it opens no link.
  void MoreGames();

 private:
  engine::Routine LoadGarageCR();
};

/// Navigation of the panels outside the bus scene's hub: continue, retry,
/// exit, main menu, other scenes, rate, quality.
class Success : public engine::Component {
 public:
  engine::Ref<engine::Text> LoadingTXT;
  /// The scene Exit loads.
  std::string garageName = "Garage";
  std::string storePage;
  /// What more() opens; none is set, so it is refused (logged).
  std::string moreGamesAddress;

  /// Advances "TruckLevelID" and loads the active scene again.
  void Continue();
  /// Loads the active scene again.
  void Retry();
  void Exit();
  /// The main menu, then an interstitial.
  void anamenu();
  void drift();
  void oyungir();
  void oyver();
  void more();
  /// Quality level 0 with its expensive changes; nothing is stored.
  void kalitele();

 private:
  void ShowLoading();
};

/// The phone menu's navigation: show, hide or flip panels, and scene loads
/// followed by an interstitial.
class PhoneMenu : public engine::Component {
 public:
  void SetTrue(engine::GameObject* target);
  void SetFalse(engine::GameObject* target);
  void ToggleObject(engine::GameObject* target);
  void LoadLevel(const std::string& name);
};

}  // namespace Korvane::UI
