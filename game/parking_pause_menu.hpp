#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

/// The pause menu of the truck parking scene. Made: the start fade shows;
/// started: normal speed, and after `fadeTime` seconds the fade goes and the
/// menu may open (`Pause`, or the Escape key).
class PauseMen : public engine::Component {
 public:
  engine::Ref<engine::GameObject> PauseMenu;
  engine::Ref<engine::GameObject> mobileControlls;
  engine::Ref<engine::GameObject> startFade;
  engine::Ref<engine::Text> LoadingText;
  std::string garageName = "Garage";
  float fadeTime = 3.0f;
  bool started = false;

  /// Once started: the menu shows and game time stops.
  void Pause();
  /// The driving controls show, the menu hides, game time runs.
  void Resume();
  /// "Please Wait...", and the scene loads again at normal speed.
  void Retry();
  /// "Please Wait...", and the garage starts loading in the background.
  void Exit();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine FadeOut();
};
