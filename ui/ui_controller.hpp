#pragma once

#include <string>

#include "game/game_state.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/newest_instance.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class CarController;
class Image;
class Text;
}  // namespace engine

namespace Korvane::UI {

class InfoBox;

/// The hub of the driving scene's screens and HUD: one show/hide operation
/// per panel (each does nothing when its panel is not set), the info box
/// with its cool-down, and, while a level runs, the fuel and damage gauges
/// and the empty-tank reaction. The newest hub of a scene wins; it listens
/// to GameController::OnGameStateChanged from creation to destruction.
class UIController : public engine::Component, public engine::NewestInstance<UIController> {
 public:
  /// The panels (any may be empty).
  engine::Ref<engine::GameObject> buyGas;  ///< the fuel and repair service
  engine::Ref<engine::GameObject> finishFailed;
  engine::Ref<engine::GameObject> finishSuccess;
  engine::Ref<engine::GameObject> finishSuccess1Star;
  engine::Ref<engine::GameObject> finishSuccess2Star;
  engine::Ref<engine::GameObject> finishSuccess3Star;
  engine::Ref<engine::GameObject> playLevel;  ///< the level picker of endless mode
  engine::Ref<engine::GameObject> fuelIndicatior;
  engine::Ref<engine::GameObject> minimapIndicatior;
  engine::Ref<engine::GameObject> pauseOverlay;
  engine::Ref<engine::GameObject> timeDown;    ///< the clock panel
  engine::Ref<engine::GameObject> timerCount;  ///< the boarding count-down panel
  engine::Ref<InfoBox> infoBox;
  /// Seconds of scaled game time during which further messages are dropped.
  float infoBoxCoolDownTime = 5.0f;
  /// Gauges, fill 0..1.
  engine::Ref<engine::Image> damageFilledImage;
  engine::Ref<engine::Image> fuelFilledImage;
  engine::Ref<engine::Text> countDownText;
  engine::Ref<engine::Text> timerText;
  /// The player vehicle while the state is Started, else empty.
  engine::Ref<engine::CarController> activePlayerVehicle;
  /// True while the info box cool-down runs.
  bool infoBoxCoolDown = false;

  void ShowPauseOverlay(bool enable);
  void ShowFinishSuccess(bool enable);
  void ShowFinishSuccess1Star(bool enable);
  void ShowFinishSuccess2Star(bool enable);
  void ShowFinishSuccess3Star(bool enable);
  void ShowFinishFailed(bool enable);
  void ShowPlayLevel(bool enable);
  void ShowTimeDown(bool enable);
  void ShowTimer(bool enable);
  void ShowBuyGas(bool enable);
  void ShowFuelIndicator(bool enable);
  void ShowMinimapIndicator(bool enable);
  void SetTimerText(const std::string& text);
  void SetCountDownText(const std::string& text);
  /// Shows `message` in the info box and the minimap indicator as `indicator`
  /// says, then blocks further messages for `infoBoxCoolDownTime`; a message
  /// sent meanwhile is dropped, not queued.
  void ShowInfoBox(const std::string& message, bool indicator);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnGameStateChanged(Korvane::Game::GameState state);
  engine::Routine InfoBoxCoolDownCR();

  engine::Connection stateChanged_;
};

}  // namespace Korvane::UI
