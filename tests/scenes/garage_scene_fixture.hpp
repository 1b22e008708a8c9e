#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/headless_session.hpp"
#include "garage/part_holders.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/core/debug_log.hpp"
#include "tests/support/temp_folder.hpp"

namespace scene_tests {

/// A headless game in a fresh save folder with the menu, the garage and both
/// driving scenes registered; the player's hand presses buttons by name.
class GarageSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = busdrive::HeadlessSession::kFrameSeconds;

  GarageSceneTest();
  void TearDown() override;

  /// Loads the scene at once and runs its first frame.
  void Load(const std::string& scene);
  void Step(int frames = 1);
  /// Frames until the active scene is `scene`, at most two seconds; whether it came.
  bool StepUntilScene(const std::string& scene);
  /// Clicks the active button named `name` ("Buy Button"); fails the test when there is none.
  void Press(const std::string& name);

  [[nodiscard]] engine::Engine& engine() { return session->engine(); }
  /// The garage's stand; fails when the garage is not loaded.
  [[nodiscard]] static VehicleSelect& Stand();
  /// The items shown by the active holder of `Holder` (the truck on display, or the driven one).
  template <class Holder>
  [[nodiscard]] static std::vector<int> Shown() {
    Holder* holder = engine::Engine::Current().FindObjectOfType<Holder>();
    return holder ? holder->ShownItems() : std::vector<int>{-1};
  }
  /// Errors and warnings of the log so far, one per line.
  [[nodiscard]] std::string Problems() const;

  testing_support::TempFolder folder{"garage-scene"};
  engine::LogCapture log;
  std::unique_ptr<busdrive::HeadlessSession> session =
      std::make_unique<busdrive::HeadlessSession>(folder.path());
};

}  // namespace scene_tests
