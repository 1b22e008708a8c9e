/*
 * Turns the running bus scene into a text log with one time-stamped line per event. State changes
 * arrive through the subscription made in the constructor and wait in a queue until Poll drains
 * it. Poll then compares the checkpoints, parking flags, level picker, count-down and info box
 * with what the last call remembered, and writes a line where something changed. A loaded level
 * resets the checkpoint and parking memory, so queued states are handled before those comparisons.
 * The compared parts see only what holds at the moment of the call, which is why Poll belongs
 * after every frame.
 */
#include "app/timeline.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "economy/coin_controller.hpp"
#include "game/bus_stop.hpp"
#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "game/waypoint.hpp"
#include "map/pick_level_ui.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/graphic.hpp"
#include "ui/info_box.hpp"
#include "ui/ui_controller.hpp"

namespace busdrive {
namespace {

using Korvane::Game::BusStop;
using Korvane::Game::GameController;
using Korvane::Game::Level;
using Korvane::Game::Waypoint;
using Korvane::UI::UIController;

/// The clock as the player reads it, "mm:ss".
std::string Clock(float minutes, float seconds) {
  // Negative parts print as zero and fractions are cut off, never rounded up: 1 minute and 59.9
  // seconds reads "01:59", not "01:60".
  return fmt::format("{:02}:{:02}", static_cast<int>(std::max(minutes, 0.0f)),
                     static_cast<int>(std::floor(std::max(seconds, 0.0f))));
}

std::string ClockOf(const GameController& controller) {
  return Clock(controller.minutes, controller.seconds);
}

// An empty reference gives "(none)", so callers can print a level's stops without checking them
// first.
std::string NameOf(const engine::Ref<BusStop>& stop) {
  return stop ? stop->gameObject().name() : std::string("(none)");
}

// Line breaks in game texts become spaces, which keeps the promise of one line per event.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); }

// Outside Levels mode, a state still at Starting means that no endless level is running yet. Once
// the state moves on this turns false, even though the mode stays the same.
bool FreeDrive(const GameController& controller) {
  return controller.Mode() != GameController::GameMode::Levels &&
         controller.State() == GameController::GameState::Starting;
}

/// "level 3" for a numbered level, the level's own name for an endless one.
std::string LevelName(const GameController& controller) {
  // ActiveLevelNum counts from 0, so 2 prints as "level 3". The number also stands in when no
  // level is selected, which keeps the dereference below valid.
  if (controller.Mode() == GameController::GameMode::Levels || !controller.selectedLevel) {
    return fmt::format("level {}", controller.ActiveLevelNum + 1);
  }
  return controller.selectedLevel->gameObject().name();
}

/// The managed stops of every group that pass `keep`, in the groups' order.
template <class Keep>
std::vector<const BusStop*> StopsWhere(const GameController& controller, Keep keep) {
  // The result holds borrowed pointers to stops of the controller's groups. Callers use them at
  // once and keep none across frames, when the scene may have changed. Stops inactive in the
  // hierarchy are left out before `keep` is asked.
  std::vector<const BusStop*> found;
  for (const auto& container : controller.stopContainers) {
    for (const BusStop* stop : container.ManagedStops()) {
      if (stop->gameObject().activeInHierarchy() && keep(*stop)) found.push_back(stop);
    }
  }
  return found;
}

std::string TextOf(const engine::Ref<engine::Text>& text) {
  return text ? text->text() : std::string("(none)");
}

// The six flags are static, shared by all stops, so together they tell that the bus is inside a
// bay but not whose bay it is. ReportParking works out the stop separately.
bool ParkedInBay() {
  return BusStop::front && BusStop::back && BusStop::frontLeft && BusStop::frontRight &&
         BusStop::backLeft && BusStop::backRight;
}

// Tested from three stars down, so if several panels are active at once the highest one counts.
int StarsShown(const UIController& hub) {
  if (Shown(hub.finishSuccess3Star)) return 3;
  if (Shown(hub.finishSuccess2Star)) return 2;
  if (Shown(hub.finishSuccess1Star)) return 1;
  return 0;
}

}  // namespace

// The handler only stores the state, because the event is raised in the middle of the game's own
// work; the report waits for Poll, when the frame is complete. The handler captures `this`, so a
// copy of the object would still feed the queue of the first one; copying is deleted in the class.
Timeline::Timeline(std::ostream& out) : out_(out) {
  stateChanged_ = GameController::OnGameStateChanged.Subscribe(
      [this](GameState state) { pendingStates_.push_back(state); });
}

// The time is padded to eight characters with two decimals, so 12.5 prints as "   12.50 s" and the
// texts line up in a column.
void Timeline::Line(const std::string& text) {
  out_ << fmt::format("{:8.2f} s  {}\n", engine::Time::time(), text);
}

void Timeline::Note(const std::string& text) { Line(text); }

void Timeline::Poll() {
  // The log comes first and needs no controller, so warnings and errors are written even while no
  // game scene is there.
  ReportLog();
  const GameController* controller = GameController::Instance();
  if (!controller) {
    // Without a controller there is nothing to describe these states with. They are dropped so
    // that they are not later reported against the controller of another scene.
    pendingStates_.clear();
    return;
  }
  // A load raises Starting more than once; one line says it.
  bool loaded = false;
  // The queue is emptied before the loop starts, so a state raised during reporting would go into
  // the new queue and wait for the next Poll instead of disturbing this iteration.
  for (GameState state : std::exchange(pendingStates_, {})) {
    if (state == GameState::Starting) {
      if (!loaded) ReportLevelLoaded(*controller);
      loaded = true;
    } else {
      ReportState(state, *controller);
    }
  }
  // These follow the states because ReportLevelLoaded refills checkpoints_ and clears parked_; run
  // earlier, they would compare against the level before.
  ReportCheckpoints(*controller);
  ReportParking(*controller);
  ReportPicker();
  ReportCountDown(*controller);
  ReportInfoBox();
}

// logSeen_ is the index of the first entry not yet looked at, so each entry is examined once.
// Entries of other levels are passed over but still counted.
void Timeline::ReportLog() {
  const auto& entries = log_.entries();
  for (; logSeen_ < entries.size(); ++logSeen_) {
    const engine::LogEntry& entry = entries[logSeen_];
    if (entry.level == engine::LogLevel::Warning) Line("warning: " + OneLine(entry.text));
    if (entry.level == engine::LogLevel::Error) Line("error: " + OneLine(entry.text));
  }
}

void Timeline::ReportFreeDrive(const GameController& controller) {
  std::string offered;
  // A stop counts as offered while its start icon is active. Two of them give a list such as "A
  // (L1), B (no level)".
  for (const BusStop* stop : StopsWhere(
           controller, [](const BusStop& s) { return s.startIcon && s.startIcon->activeSelf(); })) {
    offered += fmt::format("{}{} ({})", offered.empty() ? "" : ", ", stop->gameObject().name(),
                           stop->Level ? stop->Level->gameObject().name() : "no level");
  }
  const engine::GameObject* bus = engine::GameObject::FindWithTag("Player");
  Line(fmt::format("free drive in endless mode; offered stops: {}; bus \"{}\"",
                   offered.empty() ? "none" : offered, bus ? bus->name() : "(none)"));
}

void Timeline::ReportLevelLoaded(const GameController& controller) {
  const Level* level = controller.selectedLevel.get();
  // Cleared before the early returns below, so free drive, or a load without a level, does not go
  // on watching the checkpoints of the previous one.
  checkpoints_.clear();
  passed_.clear();
  parked_ = false;
  if (FreeDrive(controller)) {
    ReportFreeDrive(controller);
    return;
  }
  if (!level) return;
  if (level->path) {
    for (const auto& waypoint : level->path->waypoints) {
      // Only waypoints of type Point count as checkpoints. passed_ grows in step with
      // checkpoints_, and ReportCheckpoints relies on both having the same length and order.
      if (waypoint && waypoint->type == Waypoint::WaypointType::Point) {
        checkpoints_.push_back(waypoint);
        passed_.push_back(false);
      }
    }
  }
  const engine::GameObject* bus = engine::GameObject::FindWithTag("Player");
  const bool endless = controller.Mode() != GameController::GameMode::Levels;
  Line(
      fmt::format("{} {}: {} -> {} along \"{}\" ({} checkpoints), time limit {}, "
                  "reward {} coins; bus \"{}\"",
                  LevelName(controller), endless ? "started" : "loaded", NameOf(level->start),
                  NameOf(level->end), level->path ? level->path->gameObject().name() : "(none)",
                  checkpoints_.size(), Clock(level->minutes, level->seconds), level->coins,
                  bus ? bus->name() : "(none)"));
}

void Timeline::ReportState(GameState state, const GameController& controller) {
  if (state == GameState::Started) {
    const Level* level = controller.selectedLevel.get();
    // An endless level starts with its state Started while its start stop
    // still boards the passenger; the stop leaves once they have boarded.
    if (controller.Mode() != GameController::GameMode::Levels && level && level->start &&
        level->start->gameObject().activeInHierarchy()) {
      ReportLevelLoaded(controller);
      return;
    }
    Line(fmt::format("passenger boarded at {}; clock {}; drive!",
                     level ? NameOf(level->start) : "(none)", ClockOf(controller)));
  } else {
    // Starting is taken out in Poll and Started above, so whatever else arrives here is treated as
    // the end of a level.
    ReportResult(state, controller);
  }
}

void Timeline::ReportResult(GameState state, const GameController& controller) {
  // Recorded before any text is built, so outcomes() has one entry per end state, in order of
  // arrival. Failed gets a short line; other states take the finished line below.
  outcomes_.push_back(state);
  if (state == GameState::Failed) {
    Line(fmt::format("{} failed: the time ran out (clock {})", LevelName(controller),
                     ClockOf(controller)));
    return;
  }
  const UIController* hub = UIController::Instance();
  const auto* wallet = Korvane::Controllers::CoinController::Instance();
  const Level* level = controller.selectedLevel.get();
  // The stars are read from the result panel on screen, not computed. A missing hub, wallet or
  // level shows as 0 instead of stopping the report.
  Line(
      fmt::format("{} finished: {} star{} ({:.1f}% of the time left), +{} coins "
                  "(balance {}), time left {}",
                  LevelName(controller), hub ? StarsShown(*hub) : 0,
                  hub && StarsShown(*hub) == 1 ? "" : "s", controller.GetPassedTimePercentage(),
                  level ? level->coins : 0, wallet ? wallet->Coins() : 0, ClockOf(controller)));
}

void Timeline::ReportCountDown(const GameController& controller) {
  const UIController* hub = UIController::Instance();
  const bool shown = hub && Shown(hub->timerCount) && hub->countDownText;
  const std::string text = shown ? hub->countDownText->text() : std::string();
  // An empty string stands for a hidden count-down, so showing, each new number and hiding all
  // appear as a change of text, and an unchanged number writes nothing.
  if (text == countDown_) return;
  if (countDown_.empty()) {
    // The start stop counts down while it is still out; it leaves once boarded.
    const Level* level = controller.selectedLevel.get();
    // Decided only when a count-down appears and kept until it is gone, because the start stop may
    // leave before the last text is handled.
    boarding_ = level && level->start && level->start->gameObject().activeInHierarchy();
  }
  if (!text.empty()) {
    Line(fmt::format("{} count-down: {}", boarding_ ? "boarding" : "alighting", text));
  } else if (!boarding_ && controller.State() == GameState::Started) {
    // The count-down vanished while the level is still Started, so the passenger did not get off.
    // When alighting completes, the state has moved on and the result line tells it.
    Line("alighting count-down cancelled");
  }
  countDown_ = text;
}

void Timeline::ReportCheckpoints(const GameController& controller) {
  for (std::size_t i = 0; i < checkpoints_.size(); ++i) {
    const Waypoint* checkpoint = checkpoints_[i].get();
    // The number printed is the checkpoint's place on the path, so passing the third of five first
    // prints "checkpoint 3/5". Each is reported once, and an entry whose waypoint is gone is
    // skipped.
    if (passed_[i] || !checkpoint || !checkpoint->IsPassed) continue;
    passed_[i] = true;
    const UIController* hub = UIController::Instance();
    // The clock on screen is preferred, as that is what the player saw; the controller's own
    // minutes and seconds serve when there is no timer text.
    const std::string clock = hub && hub->timerText ? hub->timerText->text() : ClockOf(controller);
    Line(fmt::format("checkpoint {}/{} passed; clock {}", i + 1, checkpoints_.size(), clock));
  }
}

void Timeline::ReportParking(const GameController& controller) {
  const bool parked = ParkedInBay();
  if (parked == parked_) return;
  parked_ = parked;
  if (!parked) {
    // Uses the name stored on arrival, since the selected level or the mode may have changed while
    // the bus stood in the bay.
    Line("left the bay of " + parkedAt_);
    return;
  }
  if (FreeDrive(controller)) {
    // In free drive no end stop is set as the goal, so the bay is named after the first active
    // stop that reports itself triggered.
    const auto stops = StopsWhere(controller, [](const BusStop& stop) { return stop.IsTriggered; });
    parkedAt_ = stops.empty() ? "(none)" : stops.front()->gameObject().name();
  } else {
    const Level* level = controller.selectedLevel.get();
    parkedAt_ = level ? NameOf(level->end) : "(none)";
  }
  Line("parked in the bay of " + parkedAt_);
}

void Timeline::ReportPicker() {
  const UIController* hub = UIController::Instance();
  const bool shown = hub && Shown(hub->playLevel);
  // Acts only when the panel opens or closes. The texts are read once on opening, so later changes
  // in an open picker are not written.
  if (shown == pickerShown_) return;
  pickerShown_ = shown;
  if (!shown) {
    Line("level picker closed");
    return;
  }
  const auto* picker = hub->playLevel->GetComponent<Korvane::UI::PickLevelUI>();
  const GameController* controller = GameController::Instance();
  const Level* level = controller ? controller->selectedLevel.get() : nullptr;
  Line(fmt::format("level picker for {} at {}: reward \"{}\", distance \"{}\", time \"{}\"",
                   level ? level->gameObject().name() : "(none)",
                   level ? NameOf(level->start) : "(none)",
                   picker ? TextOf(picker->costText) : "(none)",
                   picker ? TextOf(picker->distanceText) : "(none)",
                   picker ? TextOf(picker->timerText) : "(none)"));
}

void Timeline::ReportInfoBox() {
  const UIController* hub = UIController::Instance();
  const bool coolDown = hub && hub->infoBoxCoolDown;
  // The cool-down starts exactly when a message is shown.
  if (coolDown && !infoCoolDown_ && hub->infoBox && hub->infoBox->infoText) {
    Line("info box: " + OneLine(hub->infoBox->infoText->text()));
  }
  // Stored even when no text could be read, so a cool-down counts as new only in the first Poll
  // that sees it.
  infoCoolDown_ = coolDown;
}

}  // namespace busdrive
