/*
 * Turns the stop's trigger and its six position flags into game progress. While the game is
 * Started, Update begins a count-down once the flags are all set and the route is complete, and
 * cancels it when it finds a flag unset. A finished count-down ends the game at an End stop; at
 * other stops it sets Started again and deactivates the stop. In endless mode's Starting state the
 * same flags open the level picker instead.
 */
#include "game/bus_stop.hpp"

#include <algorithm>
#include <string>

#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "game/waypoint.hpp"
#include "platform/anim/animation.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/text/number_format.hpp"
#include "ui/ui_controller.hpp"

namespace Korvane::Game {
namespace {

using GameState = GameController::GameState;

constexpr const char* kFollowPathWarning =
    "WARNING,\nYou have to follow the path in the map\nOpen the map and look for the white "
    "dots\nAnd Cross over them.";
// A count-down lasts until less than one of these seconds is left: about 3 s.
constexpr float kCountDownSeconds = 4.0f;
constexpr float kCountDownTick = 0.1f;

UI::UIController* Hub() { return UI::UIController::Instance(); }

void PaintBay(const engine::Ref<engine::MeshRenderer>& bay, const engine::Color& color) {
  if (bay) bay->material()->SetColor(color);
}

}  // namespace

void BusStop::OnEnable() { Reset(); }

void BusStop::OnDisable() { Reset(); }

void BusStop::Start() { SetPassengers(); }

bool BusStop::AllFlagsSet() {
  return front && frontLeft && frontRight && back && backLeft && backRight;
}

bool BusStop::RouteComplete() const {
  // Only the active waypoints count: a hidden route is complete.
  if (!Level || !Level->path) return true;
  const auto waypoints = Level->path->gameObject().GetComponentsInChildren<Waypoint>();
  return std::all_of(waypoints.begin(), waypoints.end(), [](const Waypoint* waypoint) {
    // Waypoints of other types never hold the route up, and a path with no active waypoints counts
    // as complete.
    return waypoint->type != Waypoint::WaypointType::Point || waypoint->IsPassed;
  });
}

void BusStop::Update() {
  if (!IsTriggered) return;
  GameController* controller = GameController::Instance();
  if (!controller) return;
  const GameState state = controller->State();
  if (state == GameState::Started) {
    if (!AllFlagsSet()) {
      checking_ = false;
      Animate(false);
      return;
    }
    // Update comes here every frame while the flags hold. Without this guard each frame would
    // start another coroutine and push the end time forward.
    if (checking_) return;
    if (!RouteComplete()) {
      if (type == BusStopType::End) {
        if (UI::UIController* hub = Hub()) hub->ShowInfoBox(kFollowPathWarning, true);
      }
      return;
    }
    checking_ = true;
    Animate(true);
  } else if (state == GameState::Starting && AllFlagsSet() &&
             controller->Mode() == GameMode::Infinite) {
    // An offered stop of endless mode: choose its level and open the picker.
    controller->selectedLevel = Level;
    if (UI::UIController* hub = Hub()) {
      hub->ShowPauseOverlay(true);
      hub->ShowPlayLevel(true);
    }
  }
}

// The callback runs only when a count-down reaches its end; cancelling drops it.
void BusStop::Animate(bool playing, Completion callback) {
  if (playing) {
    endTime_ = engine::Time::time() + kCountDownSeconds;
    if (UI::UIController* hub = Hub()) hub->ShowTimer(true);
    animateCR_ = StartCoroutine(AnimateCR(std::move(callback)));
    return;
  }
  // Update cancels on every frame in which a flag is unset, so having nothing to cancel is the
  // usual case.
  if (!animateCR_) return;
  Setup();
  StopCoroutine(animateCR_);
  animateCR_ = {};
}

engine::Routine BusStop::AnimateCR(Completion callback) {
  while (true) {
    co_await engine::WaitForSeconds(kCountDownTick);
    PaintBay(parkRenderer, engine::Color::green());
    const float left = endTime_ - engine::Time::time();
    // Whole seconds, rounded down: 0.1 s after the start 3.9 s are left and 3 is shown; once 0.9 s
    // is left the result is 0 and the loop ends.
    const int remaining = left > 0.0f ? static_cast<int>(left) : 0;
    if (UI::UIController* hub = Hub()) hub->SetCountDownText(engine::NumberFormat::Int(remaining));
    if (remaining == 0) break;
    co_await engine::NextFrame();
  }
  // The bay colour and timer go back to rest before the outcome is applied, as they do after a
  // cancel.
  Setup();
  if (callback) callback();
  checking_ = false;
  GameController* controller = GameController::Instance();
  if (!controller) co_return;
  if (type == BusStopType::End) {
    controller->FinishGame();
    if (UI::UIController* hub = Hub()) hub->ShowTimeDown(false);
  } else {
    controller->SetState(GameState::Started);
    if (UI::UIController* hub = Hub()) hub->ShowTimeDown(true);
    // Deactivating the object runs OnDisable, whose Reset stops this component's coroutines, this
    // one included, so it has to come last.
    gameObject().SetActive(false);
  }
}

void BusStop::Setup() {
  endTime_ = engine::Time::time() + kCountDownSeconds;
  PaintBay(parkRenderer, engine::Color::white());
  if (UI::UIController* hub = Hub()) {
    // The first number a new count-down shows, so the old one does not flash up when the timer
    // reappears.
    hub->SetCountDownText("3");
    hub->ShowTimer(false);
  }
}

void BusStop::Reset() {
  // The handle is dropped along with the coroutines, so a later Animate(false) does not try to
  // stop one that is gone.
  animateCR_ = {};
  IsTriggered = false;
  checking_ = false;
  front = frontLeft = frontRight = back = backLeft = backRight = false;
  StopAllCoroutines();
}

void BusStop::PlayInfinite() {
  const GameController* controller = GameController::Instance();
  if (startIcon) {
    const bool offered = controller && type == BusStopType::Start &&
                         controller->State() == GameState::Starting &&
                         controller->Mode() == GameMode::Infinite;
    // Set both ways, so calling this again after the state or mode has changed also hides the
    // icon.
    startIcon->SetActive(offered);
  }
  SetPassengers();
}

void BusStop::SetPassengers() {
  if (!passengers) return;
  const GameController* controller = GameController::Instance();
  const bool levelRuns = controller && controller->State() == GameState::Started;
  for (engine::Animation* passenger : passengers->GetComponentsInChildren<engine::Animation>()) {
    if (!passenger->isActiveAndEnabled()) continue;
    if (levelRuns) {
      passenger->Play("idle");
    } else {
      // The number is drawn separately for each passenger, so a group can mix its celebrations.
      passenger->Play("celebration" + std::to_string(engine::Random::Range(2, 4)));
    }
  }
}

}  // namespace Korvane::Game
