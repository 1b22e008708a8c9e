#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "game/level.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/newest_instance.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class CarController;
}

namespace Korvane::Game {

class BusStop;

/// The controller of the bus scene: the game mode and the state of the level
/// in play, the numbered levels and the stop groups, and the level flow
/// (prepare a level, next level, restart, back to the start point, the
/// clock, finish and failure). The newest controller of a scene wins.
///
/// Scene start reads the stored mode, raises Starting and, in Levels mode,
/// loads the active numbered level, in any other mode sets up endless mode.
/// Every frame, while the clock is on and the state is Started, the clock
/// runs. The store is flushed on pause and quit.
class GameController : public engine::Component, public engine::NewestInstance<GameController> {
 public:
  using GameMode = Korvane::Game::GameMode;
  using GameState = Korvane::Game::GameState;

  /// Raised with the new mode on every assignment of the mode (even to the
  /// same value), after the value is in place and stored.
  static inline engine::Event<GameMode> OnGameModeChanged;
  /// Raised with the new state on every assignment of the state (even to the
  /// same value), after the value is in place. The UI hub listens.
  static inline engine::Event<GameState> OnGameStateChanged;

  /// The level clock runs (set when the passenger has boarded).
  bool timeLimit = false;
  /// Remaining time: whole minutes, and seconds within the current minute.
  float minutes = 0.0f;
  float seconds = 59.0f;
  /// Where the vehicle is put in endless mode outside a running level.
  SpawnPoint defaultSpawnPoint;
  /// Names of the vehicle templates (engine::Instantiate), indexed by the
  /// stored vehicle number "TruckID".
  std::vector<std::string> vehicles;
  /// The numbered levels in play order (index = level number - 1).
  std::vector<engine::Ref<Level>> levels;
  /// Every stop group of the town; each holds at least two stops.
  std::vector<BusStopContainer> stopContainers;
  /// The level being played.
  engine::Ref<Level> selectedLevel;
  /// Index into `levels` of the numbered level in play.
  int ActiveLevelNum = 0;
  /// The mode and state before their last assignment.
  GameMode PreviousMode = GameMode::Levels;
  GameState PreviousState = GameState::Starting;

  [[nodiscard]] GameMode Mode() const { return mode_; }
  /// Remembers the old mode, stores the new one (enciphered) and raises OnGameModeChanged.
  void SetMode(GameMode mode);
  [[nodiscard]] GameState State() const { return state_; }
  /// Remembers the old state and raises OnGameStateChanged.
  void SetState(GameState state);

  /// Prepares and starts the numbered level at the stored active index: hides
  /// every level and stop, sets up the chosen one, puts the vehicle at its
  /// spawn point with its controls off and starts the boarding count-down.
  /// An index outside `levels` loads the nearest level (logged).
  void LoadLevel();
  /// Puts the vehicle back at the spawn point (endless mode before a level:
  /// `defaultSpawnPoint`) and gives it back after 0.1 s.
  void GoToStart();
  /// Pays 100 coins and, in Levels mode, loads the next numbered level.
  void NextLevel();
  /// Hides the failure screen and replays the current level: the numbered
  /// one in Levels mode, `selectedLevel` as an endless level otherwise.
  void RestartGame();

  /// Endless mode: stores the mode Infinite, makes the vehicle drivable where
  /// it stands (or creates it at `defaultSpawnPoint`), hides every numbered
  /// level and stop, and offers at each stop group the start stop of its least
  /// played endless level (the first among equals). A group whose endless
  /// levels are none, or that holds the selected level's end stop, offers nothing.
  void PlayInfiniteMode();
  /// Starts `selectedLevel` as an endless level: Started at once, every
  /// offered stop hidden, the vehicle at the level's spawn point, the route
  /// and both stops shown, PlayedCount raised, then the boarding count-down.
  /// Declined stops due to come back stay hidden. Logs and does
  /// nothing without a selected level.
  void PlayInifiniteLevel();
  /// The level picker opens (true): the selected route is shown and every
  /// start icon hidden. It closes (false): the route hidden and the icons
  /// back, the vehicle drivable again, and the selected start stop hidden for
  /// five seconds, then shown and reset.
  void ShowInfiniteLevel(bool enabled);

  /// One frame of the clock: counts down, writes the timer text as "mm:ss",
  /// fails the level at zero.
  void TimeDown();
  /// The clock ran out: Failed, failure screen, the vehicle frozen.
  void TimeFailed();
  /// The passenger alighted at the end stop: records, stars, coins, success
  /// screen. Does nothing once the level has failed (it stays failed).
  void FinishGame();
  /// Percent of the selected level's time limit still left (100 when the
  /// clock is full); 0 without a level or with a time limit of zero.
  [[nodiscard]] float GetPassedTimePercentage() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  /// The stop's completion when the passenger has boarded: clock on, controls
  /// and engine on, the level message in the info box.
  void LevelStartAction();
  /// LevelStartAction as the start stop's completion (safe if this controller dies first).
  [[nodiscard]] std::function<void()> LevelStartCompletion();
  /// The vehicle of the level: the object tagged "Player" at the spawn point,
  /// or a new one from the template chosen by "TruckID".
  engine::GameObject* PlaceVehicle(const SpawnPoint& spawn);
  /// The template name for the stored vehicle number (nearest valid one, logged).
  [[nodiscard]] const std::string* VehicleTemplate() const;
  engine::Routine GoToStartCR();
  /// Waits `delay` seconds of game time, then shows `stop` again and resets
  /// it, unless an endless level was started meanwhile.
  engine::Routine ShowStartLaterCR(float delay, engine::Ref<BusStop> stop);
  /// The vehicle of free drive: the object tagged "Player" where it stands,
  /// or a new one at `defaultSpawnPoint`; its controller, or nullptr.
  engine::CarController* FreeDriveVehicle();
  /// Offers the least played endless level of every group (step by step as
  /// PlayInfiniteMode describes).
  void OfferEndlessLevels();

  static void MoveTo(engine::Transform& transform, const SpawnPoint& spawn);
  static void SetKinematic(engine::CarController& vehicle, bool kinematic);

  GameMode mode_ = GameMode::Levels;
  GameState state_ = GameState::Starting;
  engine::Ref<engine::CarController> carController_;
  /// Counts PlayInifiniteLevel calls, so a declined stop due to come back
  /// stays hidden once a level has started meanwhile.
  int endlessLevelStarts_ = 0;
};

}  // namespace Korvane::Game
