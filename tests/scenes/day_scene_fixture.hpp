#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/headless_session.hpp"
#include "game/game_controller.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/day_scene_data.hpp"
#include "tests/support/temp_folder.hpp"

namespace scene_tests {

/// The shipped content of Day_Scene.
[[nodiscard]] const busdrive::scenes::DaySceneData& ShippedData();

/// A headless game in a fresh save folder with Day_Scene registered; Load
/// stores the level to play and the vehicle number, then loads the scene.
class DaySceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = busdrive::HeadlessSession::kFrameSeconds;

  void TearDown() override { session.reset(); }

  /// Loads Day_Scene with `level` (1-based) as the active level and record
  /// number and `truck` as "TruckID", and runs its first frame; a fatal
  /// failure when the scene has no game controller (wrap it in
  /// ASSERT_NO_FATAL_FAILURE).
  void Load(int level = 1, int truck = 0);
  /// The same in endless mode, stored as a save has it after the last
  /// numbered level: the mode Infinite and the last level active.
  void LoadEndless(int truck = 0);

  /// Screen pixels of the middle of `rect`.
  [[nodiscard]] static engine::Vector2 Middle(engine::RectTransform& rect);
  /// A finger taps the middle of `rect`: down in one frame, up in the next.
  void Tap(engine::RectTransform& rect);
  /// A finger goes down at `from`, moves to `to`, stays there for `holdFrames`
  /// frames and lifts.
  void Drag(engine::Vector2 from, engine::Vector2 to, int holdFrames);

  [[nodiscard]] engine::Engine& engine() { return session->engine(); }
  /// The scene's controller; valid after a successful Load.
  [[nodiscard]] static Korvane::Game::GameController& Controller();
  /// Errors and warnings of the log so far, one per line.
  [[nodiscard]] std::string Problems() const;

  const engine::QuietConsole quiet;
  testing_support::TempFolder folder{"day-scene"};
  engine::LogCapture log;
  std::unique_ptr<busdrive::HeadlessSession> session =
      std::make_unique<busdrive::HeadlessSession>(folder.path());

 private:
  void LoadStored(int truck);
};

}  // namespace scene_tests
