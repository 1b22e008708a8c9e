#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

/// The main menu's scene loading and quitting.
class MainMenu : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Loading;

  /// Shows `Loading` and loads the named scene (at the end of the frame).
  void LoadLevel(const std::string& name);
  void Exit();
};

/// The menu's utilities: the first-run save defaults and the screen set-up
/// when it is created, the menu keys every frame (Escape flips the exit
/// panel, E adds 14000 to the plain "Coins"), background scene loads, links,
/// quitting and switching panels.
class MainUtility : public engine::Component {
 public:
  /// The E key's bonus to "Coins".
  static constexpr int kKeyBonus = 14000;

  engine::Ref<engine::GameObject> Loading;
  engine::Ref<engine::GameObject> exitMenu;
  /// "Coins" of the first-run defaults.
  std::int32_t startingScore = 0;
  /// Screen width and height set when the menu is created.
  std::int32_t xx = 1280;
  std::int32_t yy = 720;

  void Exit();
  void SetTrue(engine::GameObject& object);
  void SetFalse(engine::GameObject& object);
  void ToggleObject(engine::GameObject& object);
  /// Shows `Loading` and starts a background load of the named scene.
  void LoadLevel(const std::string& name);
  /// Opens the address in the system browser; the application refuses
  /// anything that is not an http(s) link, with a log line.
  void OpenURL(const std::string& val);
  /// The background load LoadLevel started; null before.
  [[nodiscard]] const std::shared_ptr<engine::AsyncOperation>& loading() const { return loading_; }

  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<engine::AsyncOperation> loading_;
};

/// Hides a camera rig inside the garage: `cameraParent` is active exactly
/// when the active scene's name does not contain `garageSceneName`.
class GarageSettings : public engine::Component {
 public:
  std::string garageSceneName{"Garage"};
  engine::Ref<engine::GameObject> cameraParent;

  void Start() override;
};
