// Lives with the window tests: a play run opens a window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/play_command.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "tests/support/disk_full.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using testing_support::ReadFileBytes;

// Puts plain quotes around the path, since streaming a std::filesystem::path would also escape
// quotes and backslashes in it. The result is compared with the message of the play command.
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "\"";
  quoted += path.string();
  quoted += '"';
  return quoted;
}

TEST(PlaySaveFailure, APlayWhoseSaveFailsSaysSoAndExitsOne) {
  testing_support::TempFolder folder("play-save");
  const std::filesystem::path file = folder / engine::kPrefsFileName;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Debug::SetConsoleEnabled(false);
  // An empty store exists before the run, so the last check can tell that the failed save left the
  // file as it was.
  testing_support::WriteFileBytes(file, "");
  busdrive::PlayOptions play;
  play.saveDir = folder.path().string();
  play.width = 320;
  play.height = 180;
  play.frames = 2;
  play.scene = "Day_Scene";  // a scene that writes entries at once
  // With a screenshot path the run is accepted on the offscreen driver and gets as far as saving.
  play.screenshot = (folder / "shot.png").string();
  std::ostringstream playOut;
  std::ostringstream playErr;
  int exitCode = 0;
  {
    // Lives for the run alone: its block ends before the results are checked and the file is read.
    const testing_support::DiskFull full;
    exitCode = busdrive::RunPlay(play, playOut, playErr);
  }
  engine::Debug::SetConsoleEnabled(true);
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(playErr.str(), "play: the game was not saved: could not save to " + Quoted(file) +
                               ": the disk is full; the file keeps what was saved before\n");
  EXPECT_EQ(ReadFileBytes(file), "");
}

}  // namespace
