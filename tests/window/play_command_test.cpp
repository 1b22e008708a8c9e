/*
 * Checks the size parser of the play command and whole runs of busdrive::RunPlay. The fixture
 * fills PlayOptions for three small frames of one scene on SDL's offscreen driver; each test then
 * sets or leaves out the screenshot path, runs the game and looks at the exit code, the two text
 * streams and the files in the save folder. The screenshot path decides the outcome: with one, the
 * run may go on without a display, without one it is refused.
 */
#include "app/play_command.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/texture2d.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

TEST(ParseWindowSize, TakesWidthTimesHeight) {
  using Size = std::optional<std::pair<int, int>>;
  // A width of 16384 is taken and 16385 is not, and zero or a negative number is no size. The text
  // must be two numbers with one x between them: a missing side, a space or a third number gives
  // nullopt.
  const struct {
    const char* text;
    Size size;
  } cases[] = {
      {"1280x720", std::pair{1280, 720}},
      {"1x1", std::pair{1, 1}},
      {"16384x2", std::pair{16384, 2}},
      {"16385x2", std::nullopt},
      {"0x720", std::nullopt},
      {"1280", std::nullopt},
      {"1280x", std::nullopt},
      {"x720", std::nullopt},
      {"-5x7", std::nullopt},
      {"12 80x720", std::nullopt},
      {"1280x720x3", std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(busdrive::ParseWindowSize(test.text), test.size);
  }
}

class PlayCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument replaces a value already set. The variable belongs to the process and
    // stays set after the test.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    options.saveDir = folder.path().string();
    options.width = 320;
    options.height = 180;
    options.frames = 3;
    options.scene = "Day_Scene";
  }

  const engine::QuietConsole quiet;
  // A new folder for each test, so a store file found in it can only come from that test's run.
  testing_support::TempFolder folder{"play"};
  busdrive::PlayOptions options;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(PlayCommandTest, AScreenshotRunWritesThePictureAndSaves) {
  options.screenshot = (folder / "shot.png").string();
  ASSERT_EQ(busdrive::RunPlay(options, out, err), 0) << err.str();
  const std::string bytes = testing_support::ReadFileBytes(folder / "shot.png");
  engine::Texture2D picture;
  ASSERT_TRUE(
      picture.LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
  EXPECT_EQ(picture.width(), 320);
  EXPECT_EQ(picture.height(), 180);
  // The summary names the size and the number of frames played, which ties the picture to the
  // options set above.
  EXPECT_NE(out.str().find("shot.png (320x180, after 3 frames)"), std::string::npos) << out.str();
  // Quitting saved the game's store in the save folder.
  EXPECT_TRUE(std::filesystem::exists(folder / engine::kPrefsFileName));
}

TEST_F(PlayCommandTest, AScreenshotThatCannotBeWrittenFailsWithTheReason) {
  options.screenshot = (folder / "no such folder" / "shot.png").string();
  // The save folder itself is fine here; the screenshot's parent folder does not exist, and that
  // alone has to turn the exit code to 1.
  EXPECT_EQ(busdrive::RunPlay(options, out, err), 1);
  EXPECT_NE(err.str().find("cannot write the screenshot \"" + *options.screenshot +
                           "\": No such file or directory"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(out.str(), "");
}

// SDL's offscreen driver is what SDL falls back to when it finds no display.
TEST_F(PlayCommandTest, PlayingWithNoDisplayFailsWithAHint) {
  // No screenshot is set, so nobody could see what this run draws on the offscreen driver.
  EXPECT_EQ(busdrive::RunPlay(options, out, err), 1);
  EXPECT_NE(err.str().find("no display to show the window on"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("xvfb-run busdrive play"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(folder / engine::kPrefsFileName))
      << "a game that never ran saved";
}

}  // namespace
