/*
 * Records play made of fed keys, mouse and touches, then replays it and expects the same drive.
 * Each run sets up the window's systems and screen size, makes the recording, loads a scene and
 * attaches the recording to an object that outlives scene loads. In each frame input is fed first,
 * then the recording takes the frame, then the engine ticks. The first test does this in both
 * scenes through a file; the second adds menus and a game that asks for another screen size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <variant>

#include "app/drive_record.hpp"
#include "app/headless_session.hpp"
#include "app/record_play.hpp"
#include "app/replay_command.hpp"
#include "app/truck_key_controls.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "platform/app/application.hpp"
#include "platform/app/screen.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/window/player_controls.hpp"
#include "save/pref_keys.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/drift_scene.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using busdrive::DriveEventKind;
using busdrive::DriveRecord;
using engine::KeyCode;

/// The systems the window's front end starts for play; its input.
engine::InputState& WindowSystems(engine::Engine& engine) {
  engine.System<engine::ApplicationState>();
  engine.System<engine::RenderSystem>();
  engine::InputState& input = engine.System<engine::InputState>();
  engine.System<engine::UIEventSystem>();
  return input;
}

/// What the window's front end does for a player, without a window: the
/// same systems, the controls, frames of uneven length and fed input.
DriveRecord PlayHeadless(const std::string& scene, const std::filesystem::path& file) {
  busdrive::HeadlessSession session;
  engine::Engine& engine = session.engine();
  engine::InputState& input = WindowSystems(engine);
  engine.System<engine::ScreenState>().SetResolution(1280, 720, false);
  // Made after the size is set and before the scene loads. The record's screenWidth is expected to
  // be 1280 although the run goes on to 1600 at frame 600, so it is the starting size.
  busdrive::PlayRecording recording(engine, session.prefs(), scene);
  busdrive::scenes::RegisterDayScene(engine);
  busdrive::scenes::RegisterDriftScene(engine);
  engine.LoadScene(scene);
  engine::GameObject& controls = engine.activeScene().CreateGameObject("Player Controls");
  controls.AddComponent<engine::PlayerControls>();
  controls.AddComponent<busdrive::TruckKeyControls>();
  recording.Attach(controls);
  engine.DontDestroyOnLoad(controls);

  // Five frames take 0.103 seconds, so frame 280 comes at about 5.8 seconds, after the boarding,
  // and all 900 frames take about 18.5 seconds.
  const float lengths[] = {0.016f, 0.017f, 0.033f, 0.016f, 0.021f};
  for (int frame = 0; frame < 900; ++frame) {
    // Boarding takes about four seconds; then drive, steer and tap the screen.
    if (frame == 280) input.PressKey(KeyCode::W);
    if (frame == 400) input.PressKey(KeyCode::D);
    if (frame == 460) input.ReleaseKey(KeyCode::D);
    // The tap is fed as mouse and as touch at the middle of the 1280 by 720 screen, then moved a
    // little and let go three frames later.
    if (frame == 500) {
      input.MoveMouse({640.0f, 360.0f});
      input.PressMouseButton(0);
      input.BeginTouch(0, {640.0f, 360.0f});
    }
    if (frame == 503) {
      input.MoveMouse({650.0f, 362.0f});
      input.MoveTouch(0, {650.0f, 362.0f});
      input.ReleaseMouseButton(0);
      input.EndTouch(0);
    }
    if (frame == 600) engine.System<engine::ScreenState>().SetResolution(1600, 900, false);
    if (frame == 700) {
      // Space goes down and up before the same tick, so no frame ever sees it held. The record
      // must still keep both events, and the test looks for the release.
      input.ReleaseKey(KeyCode::W);
      input.PressKey(KeyCode::Space);
      input.ReleaseKey(KeyCode::Space);
    }
    const float length = lengths[frame % std::size(lengths)];
    // Comes before the tick and takes the same length, so the input fed above is recorded with the
    // frame that acts on it.
    recording.Frame(length);
    engine.Tick(length);
  }
  // A result that tests as true would be a fault in writing the file.
  EXPECT_FALSE(recording.Finish(file));
  return recording.record();
}

// A negative code matches any event of the kind. Zero cannot serve for that, since the first mouse
// button and the first touch both have code 0.
bool Has(const DriveRecord& record, DriveEventKind kind, int code = -1) {
  return std::any_of(record.events.begin(), record.events.end(), [&](const auto& event) {
    return event.kind == kind && (code < 0 || event.code == code);
  });
}

class PlayRecord : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayRecord, HoldsTheFedInputAndReplaysToTheSameDrive) {
  const testing_support::TempFolder folder("play-record");
  const DriveRecord played = PlayHeadless(GetParam(), folder / "play.bdrv");
  EXPECT_TRUE(Has(played, DriveEventKind::KeyDown, static_cast<int>(KeyCode::W)));
  EXPECT_TRUE(Has(played, DriveEventKind::KeyUp, static_cast<int>(KeyCode::D)));
  EXPECT_TRUE(Has(played, DriveEventKind::KeyUp, static_cast<int>(KeyCode::Space)));
  EXPECT_TRUE(Has(played, DriveEventKind::ButtonDown, 0));
  EXPECT_TRUE(Has(played, DriveEventKind::TouchEnd, 0));
  EXPECT_TRUE(Has(played, DriveEventKind::MouseMove));
  EXPECT_TRUE(Has(played, DriveEventKind::Resize));
  // Only one of the two throttles belongs to the scene being played, the bus's or the truck's, so
  // either may show that W arrived.
  EXPECT_TRUE(std::any_of(played.samples.begin(), played.samples.end(), [](const auto& sample) {
    return sample.throttle > 0.5f || sample.truckThrottle > 0.5f;
  })) << "the keys drove the vehicle";
  EXPECT_FALSE(played.checkpoints.empty());
  EXPECT_EQ(played.screenWidth, 1280);

  auto read = busdrive::ReadDriveRecord(folder / "play.bdrv");
  ASSERT_TRUE(std::holds_alternative<DriveRecord>(read)) << std::get<std::string>(read);
  const DriveRecord& record = std::get<DriveRecord>(read);
  EXPECT_EQ(record, played);
  EXPECT_EQ(record.source, busdrive::DriveSource::Play);
  std::ostringstream out;
  // Replays the record that was read from the file, so anything lost in writing or reading would
  // show in the drive as well as in the comparison above.
  const busdrive::ReplayRun run = busdrive::Replay(record, out);
  EXPECT_EQ(run.exitCode, 0) << out.str();
  EXPECT_FALSE(run.partedAt) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlayRecord, ::testing::Values("Day_Scene", "drift"));

// A save with the biggest screen mode stored: the yard asks for it when it
// starts. The window keeps its size, and so must the replay, or the
// recorded clicks that choose the level again land beside its buttons.
TEST(PlayRecordInAWindow, ReplaysAtTheWindowsSizeWhateverModeTheGameAsksFor) {
  constexpr int kWidth = 640;
  constexpr int kHeight = 360;
  const testing_support::TempFolder folder("play-record-mode");
  busdrive::HeadlessSession session;
  engine::Engine& engine = session.engine();
  engine::InputState& input = WindowSystems(engine);
  auto& screen = engine.System<engine::ScreenState>();
  screen.SetResolution(kWidth, kHeight, false);
  // Stored before the scene loads, because the yard reads it when it starts.
  session.prefs().SetInt(std::string(Korvane::Utils::PrefKeys::Resolution), 1080);
  // Level 1 open, as the garage's first start leaves it.
  session.prefs().SetInt(std::string(Korvane::Utils::PrefKeys::TruckLevelNum), 1);
  busdrive::PlayRecording recording(engine, session.prefs(), "drift");
  busdrive::scenes::RegisterDriftScene(engine);
  engine.LoadScene("drift");
  engine::GameObject& controls = engine.activeScene().CreateGameObject("Player Controls");
  controls.AddComponent<engine::PlayerControls>();
  controls.AddComponent<busdrive::TruckKeyControls>();
  recording.Attach(controls);
  engine.DontDestroyOnLoad(controls);
  // What the front end does around every frame (see FrontEnd).
  const auto keepWindow = [&screen] {
    // Runs before and after each tick, so a size set by the game during a tick is undone before
    // the next frame is recorded.
    if (screen.width() != kWidth || screen.height() != kHeight) {
      screen.SetResolution(kWidth, kHeight, false);
    }
  };
  const auto truck = [&engine] {
    return engine.FindObjectOfType<VehicleController2017>()->transform().position();
  };
  // After the start fade: drive off, then the level again from the pause
  // menu's list (which puts the truck back), and drive off once more.
  const std::pair<int, const char*> clicks[] = {
      {260, "Pause Button"}, {270, "Levels Button"}, {280, "Level 1 Button"}, {290, "Play Button"}};
  // Where the truck stood when W was released at frame 250; empty until then, which the check at
  // frame 400 asserts before using it.
  std::optional<engine::Vector3> driven;
  for (int frame = 0; frame < 520; ++frame) {
    // The second press is never released, so the record ends at frame 520 with the key still down.
    if (frame == 150 || frame == 420) input.PressKey(KeyCode::W);
    if (frame == 250) {
      input.ReleaseKey(KeyCode::W);
      driven = truck();
    }
    for (const auto& [at, name] : clicks) {
      if (frame == at) {
        // Looked up only in the frame of its click, because the earlier clicks open the menus that
        // hold the later buttons.
        const engine::GameObject* button = engine.Find(name);
        ASSERT_NE(button, nullptr) << "no " << name << " at frame " << frame;
        const auto corners = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the button's centre: x values
        // of 100 and 300 give 200.
        const engine::Vector2 middle{(corners[0].x + corners[2].x) * 0.5f,
                                     (corners[0].y + corners[2].y) * 0.5f};
        input.MoveMouse(middle);
        input.PressMouseButton(0);
        input.BeginTouch(0, middle);
      }
      // The release comes two frames after the press, at 262 for the click at 260, well before the
      // next one at 270.
      if (frame == at + 2) {
        input.ReleaseMouseButton(0);
        input.EndTouch(0);
      }
    }
    if (frame == 400) {
      ASSERT_TRUE(driven);
      // If the level list did not put the truck back, it would still be near where it stopped, and
      // the replay would prove nothing about the clicks.
      ASSERT_GT(glm::length(truck() - *driven), 3.0f) << "choosing the level kept the truck";
    }
    recording.Frame(busdrive::HeadlessSession::kFrameSeconds);
    keepWindow();
    engine.Tick(busdrive::HeadlessSession::kFrameSeconds);
    keepWindow();
  }
  ASSERT_FALSE(recording.Finish(folder / "play.bdrv"));

  std::ostringstream out;
  const busdrive::ReplayRun run = busdrive::Replay(recording.record(), out);
  EXPECT_EQ(run.exitCode, 0) << out.str();
  EXPECT_FALSE(run.partedAt) << out.str();
}

}  // namespace
