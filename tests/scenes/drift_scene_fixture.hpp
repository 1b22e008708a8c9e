#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/headless_session.hpp"
#include "driving/input_system.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "platform/core/debug_log.hpp"
#include "tests/support/temp_folder.hpp"

namespace scene_tests {

/// A headless game in a fresh save folder with "drift" registered. Load
/// stores the vehicle number and the level index (and, unless asked for a
/// first entry, the reload toggle's "seen" value so the scene is not
/// reloaded), loads the scene and runs its first frame.
class DriftSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = busdrive::HeadlessSession::kFrameSeconds;

  void SetUp() override { engine::Debug::SetConsoleEnabled(false); }
  void TearDown() override {
    session.reset();
    engine::Debug::SetConsoleEnabled(true);
  }

  void Load(int truck = 0, bool firstEntry = false, int level = 0);
  void Step(int frames = 1);
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

  [[nodiscard]] engine::Engine& engine() { return session->engine(); }
  /// The player's truck and its input; valid after a successful Load.
  [[nodiscard]] static VehicleController2017& Truck();
  [[nodiscard]] static InputSystem& Input();
  /// Errors and warnings of the log so far, one per line.
  [[nodiscard]] std::string Problems() const;

  testing_support::TempFolder folder{"drift-scene"};
  engine::LogCapture log;
  std::unique_ptr<busdrive::HeadlessSession> session =
      std::make_unique<busdrive::HeadlessSession>(folder.path());
};

}  // namespace scene_tests
