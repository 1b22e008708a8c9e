/*
 * Runs the play command in process on SDL's offscreen video driver, for at most five frames at
 * 320x180. Output and errors go to string streams and the screenshot to a temporary folder, so the
 * tests can judge a run by its exit code, its error text and the pixels it saved.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "app/play_command.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/render/texture2d.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

class DriftPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before RunPlay, because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Debug::SetConsoleEnabled(false);
    options.saveDir = folder.path().string();
    options.width = 320;
    options.height = 180;
    options.frames = 5;
  }
  void TearDown() override { engine::Debug::SetConsoleEnabled(true); }

  testing_support::TempFolder folder{"drift-play"};
  busdrive::PlayOptions options;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(DriftPlayTest, StartsInTheTruckYard) {
  options.scene = "drift";
  options.screenshot = (folder / "drift.png").string();
  ASSERT_EQ(busdrive::RunPlay(options, out, err), 0) << err.str();
  const std::string bytes = testing_support::ReadFileBytes(folder / "drift.png");
  engine::Texture2D picture;
  ASSERT_TRUE(
      picture.LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
  // The chase camera looks down onto the yard's grey asphalt in the lower middle.
  const engine::Color ground = picture.GetPixel(160, 30);
  // Grey has nearly equal red and blue, so the check compares those two channels and leaves the
  // brightness free.
  EXPECT_LT(std::abs(ground.r - ground.b), 0.15f) << ground.r << " " << ground.g << " " << ground.b;
}

TEST_F(DriftPlayTest, AnUnknownSceneIsRefusedBeforeAWindowOpens) {
  options.scene = "Moon";
  EXPECT_EQ(busdrive::RunPlay(options, out, err), 1);
  EXPECT_EQ(
      err.str(),
      "play: no scene \"Moon\"; the scenes are Profile, Giris, Garage, Day_Scene and drift\n");
}

}  // namespace
