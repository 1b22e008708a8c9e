#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/headless_session.hpp"
#include "game/game_controller.hpp"
#include "platform/core/debug_log.hpp"
#include "tests/support/temp_folder.hpp"

namespace scene_tests {

/// A headless game in a fresh save folder with Day_Scene registered; Load
/// stores the level to play and the vehicle number, then loads the scene.
class DaySceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = busdrive::HeadlessSession::kFrameSeconds;

  void SetUp() override { engine::Debug::SetConsoleEnabled(false); }
  void TearDown() override {
    session.reset();
    engine::Debug::SetConsoleEnabled(true);
  }

  /// Loads Day_Scene with `level` (1-based) as the active level and record
  /// number and `truck` as "TruckID", and runs its first frame; a fatal
  /// failure when the scene has no game controller (wrap it in
  /// ASSERT_NO_FATAL_FAILURE).
  void Load(int level = 1, int truck = 0);

  [[nodiscard]] engine::Engine& engine() { return session->engine(); }
  /// The scene's controller; valid after a successful Load.
  [[nodiscard]] static Korvane::Game::GameController& Controller();
  /// Errors and warnings of the log so far, one per line.
  [[nodiscard]] std::string Problems() const;

  testing_support::TempFolder folder{"day-scene"};
  engine::LogCapture log;
  std::unique_ptr<busdrive::HeadlessSession> session =
      std::make_unique<busdrive::HeadlessSession>(folder.path());
};

}  // namespace scene_tests
