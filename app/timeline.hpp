#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/event.hpp"
#include "platform/core/handle.hpp"

namespace Korvane::Game {
class GameController;
class Level;
class Waypoint;
}  // namespace Korvane::Game

namespace busdrive {

/// Writes what happens in the bus scene as it happens, one line per event
/// with the game time: a level loaded (in endless mode: the free drive with
/// its offered stops, then each endless level started from the level
/// picker), the boarding and alighting count-downs, the passenger boarding,
/// each checkpoint passed with the clock, info box messages, warnings and
/// errors of the log, parking in and leaving a bay (the end stop's, or in
/// free drive an offered stop's), the level picker opening with what it
/// shows and closing, and the result with stars, coins and time left. It
/// only watches: the game's state event, the log, and what the scene shows.
/// Call Poll after every frame.
class Timeline {
 public:
  explicit Timeline(std::ostream& out);
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  /// Writes the events of the frames since the last call.
  void Poll();
  /// Writes a line of the caller's own (what a player did) at the game time.
  void Note(const std::string& text);
  /// The outcomes seen so far, one per level that ended (Finished or Failed).
  [[nodiscard]] const std::vector<Korvane::Game::GameState>& outcomes() const { return outcomes_; }

 private:
  using GameState = Korvane::Game::GameState;

  void Line(const std::string& text);
  void ReportLog();
  void ReportState(GameState state, const Korvane::Game::GameController& controller);
  void ReportLevelLoaded(const Korvane::Game::GameController& controller);
  void ReportFreeDrive(const Korvane::Game::GameController& controller);
  void ReportPicker();
  void ReportResult(GameState state, const Korvane::Game::GameController& controller);
  void ReportCountDown(const Korvane::Game::GameController& controller);
  void ReportCheckpoints(const Korvane::Game::GameController& controller);
  void ReportParking(const Korvane::Game::GameController& controller);
  void ReportInfoBox();

  std::ostream& out_;
  engine::LogCapture log_;
  std::size_t logSeen_ = 0;
  engine::Connection stateChanged_;
  std::vector<GameState> pendingStates_;
  std::vector<GameState> outcomes_;
  std::vector<engine::Ref<Korvane::Game::Waypoint>> checkpoints_;
  std::vector<bool> passed_;
  std::string countDown_;
  bool boarding_ = false;
  bool parked_ = false;
  std::string parkedAt_;
  bool pickerShown_ = false;
  bool infoCoolDown_ = false;
};

}  // namespace busdrive
