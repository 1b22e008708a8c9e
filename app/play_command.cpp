/*
 * Runs the game in a window, or draws a set number of frames into a picture. RunPlay takes the
 * folder's lock, opens and binds the preferences, registers the scenes and opens the window,
 * giving up at the first step that fails. It then loads the starting scene, adds the objects that
 * live across scene loads and hands control to PlayUntilQuit or TakeScreenshot. Both loops give
 * the recording, if there is one, each frame's length before the frame plays. The game is told to
 * quit last, and a save that failed by then makes the exit code 1.
 */
#include "app/play_command.hpp"

#include <SDL.h>
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>

#include "app/argument_checks.hpp"
#include "app/game_scenes.hpp"
#include "app/record_ghost_run.hpp"
#include "app/record_play.hpp"
#include "app/save_failure_notice.hpp"
#include "app/truck_key_controls.hpp"
#include "platform/app/application.hpp"
#include "platform/app/desktop_opener.hpp"
#include "platform/app/screen.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/prefs/save_folder_lock.hpp"
#include "platform/window/frame_pacing.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/game_window.hpp"
#include "platform/window/player_controls.hpp"
#include "save/pref_keys.hpp"
#include "scenes/giris_scene.hpp"
#include "scenes/profile_scene.hpp"

namespace busdrive {
namespace {

/// "a", "a and b", "a, b and c".
std::string ListOfNames(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

// Fixed, so 50 frames are one second of game time however slow the drawing is.
constexpr float kScreenshotFrameSeconds = 0.02f;
// A frame longer than this (a stall, a debugger) plays as this long.
constexpr float kLongestFrameSeconds = 0.1f;
constexpr int kPausedWaitMilliseconds = 100;
// With no display SDL falls back to drawing offscreen: a game nobody sees.
constexpr const char* kNoDisplayHint =
    "play: no display to show the window on (SDL would draw it offscreen, unseen)\n"
    "  play on a desktop (DISPLAY or WAYLAND_DISPLAY set), or on a virtual display:\n"
    "    xvfb-run busdrive play\n"
    "  --screenshot FILE --frames N draws a picture without a display\n";

// The start must not be later than the end: the counters are unsigned, and the difference would
// wrap to a huge time.
double Seconds(Uint64 from, Uint64 to) {
  return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void PlayUntilQuit(engine::FrontEnd& frontEnd, engine::GameWindow& window,
                   engine::ApplicationState& application, PlayRecording* recording) {
  Uint64 last = SDL_GetPerformanceCounter();
  while (!application.isQuitRequested()) {
    if (frontEnd.paused()) {
      frontEnd.WaitEvents(kPausedWaitMilliseconds);
      last = SDL_GetPerformanceCounter();  // the pause is no game time
      continue;
    }
    frontEnd.PumpEvents();
    const Uint64 now = SDL_GetPerformanceCounter();
    // A stall of 0.25 s plays as 0.1 s. The other 0.15 s are dropped for good, as last moves to
    // now and not by the capped time.
    const auto deltaTime =
        static_cast<float>(std::min(Seconds(last, now), double{kLongestFrameSeconds}));
    last = now;
    if (recording) recording->Frame(deltaTime);
    frontEnd.Frame(deltaTime);
    window.Present();
    // Timed with the swap: one that does not wait for the display is slept out.
    engine::PaceFrame(Seconds(now, SDL_GetPerformanceCounter()), window.refreshRate());
  }
}

int TakeScreenshot(const PlayOptions& options, engine::FrontEnd& frontEnd,
                   engine::GameWindow& window, PlayRecording* recording, std::ostream& out,
                   std::ostream& err) {
  for (int frame = 0; frame < options.frames; ++frame) {
    // Presents the frame before, so the last one is still unpresented when Capture reads it: three
    // frames make two presents.
    if (frame > 0) window.Present();
    frontEnd.PumpEvents();
    if (recording) recording->Frame(kScreenshotFrameSeconds);
    frontEnd.Frame(kScreenshotFrameSeconds);
  }
  const engine::Picture picture = window.Capture();
  std::string error;
  if (!engine::WritePng(picture, *options.screenshot, error)) {
    err << fmt::format("play: cannot write the screenshot \"{}\": {}\n", *options.screenshot,
                       error);
    return 1;
  }
  out << fmt::format("wrote {} ({}x{}, after {} frames)\n", *options.screenshot, picture.width,
                     picture.height, options.frames);
  return 0;
}

}  // namespace

// Splits at the first 'x' and wants whole numbers on both sides. "1280x720" gives 1280 and 720;
// "1280x720x2" leaves "720x2" for the height and is refused, as is a capital X.
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto number = [](std::string_view digits) -> std::optional<int> {
    int value = 0;
    // from_chars stops at the first character that does not fit a number, so comparing end with
    // the text's end catches trailing text. It takes a minus sign, which the lower bound turns
    // away, and reports overflow as an error.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        value < 1 || value > engine::ScreenState::kMaxSize) {
      return std::nullopt;
    }
    return value;
  };
  const auto width = number(text.substr(0, cross));
  const auto height = number(text.substr(cross + 1));
  if (!width || !height) return std::nullopt;
  return std::pair{*width, *height};
}

// Needs a loaded scene to create the object in, so RunPlay calls it after LoadScene. Once is
// enough, because the object is kept across later loads.
engine::GameObject& AddPlayerControls(engine::Engine& engine,
                                      const std::filesystem::path& saveFolder,
                                      PlayRecording* recording) {
  engine::GameObject& controls = engine.activeScene().CreateGameObject("Player Controls");
  controls.AddComponent<engine::PlayerControls>();
  controls.AddComponent<TruckKeyControls>();
  if (recording) recording->Attach(controls);
  // The best finished drive of each level is kept and drives beside the player.
  controls.AddComponent<GhostRecorder>(saveFolder);
  controls.AddComponent<GhostRunner>(saveFolder);
  engine.DontDestroyOnLoad(controls);
  return controls;
}

// Reads the stored preferences, so RunPlay calls it only after binding the store. Any value but 3
// leads to the profile form.
std::string StartScene() {
  const bool formDone =
      engine::PlayerPrefs::GetInt(std::string(Korvane::Utils::PrefKeys::StartMenu)) == 3;
  return formDone ? scenes::kGirisSceneName : scenes::kProfileSceneName;
}

int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  const std::filesystem::path folder = engine::ResolveSaveFolder(options.saveDir);
  // Declared before the store and the engine, so it is released after both are gone and no write
  // of theirs happens outside it.
  const engine::SaveFolderLock lock(folder);
  if (!lock.held()) {
    err << "play: not starting: " << lock.error() << '\n';
    return 1;
  }
  engine::PreferenceStore prefs(folder / engine::kPrefsFileName);
  if (prefs.openError()) {
    err << "play: not starting: " << *prefs.openError() << '\n';
    return 1;
  }
  // Outlives the engine declared below, so scene objects torn down with the engine still find
  // their preferences.
  const engine::PlayerPrefsBinding bound(prefs);
  engine::Engine engine;
  auto& application = engine.System<engine::ApplicationState>();
  application.SetPersistentDataPath(folder);
  const std::vector<std::string> sceneNames = RegisterGameScenes(engine);
  const std::string start = options.scene.empty() ? StartScene() : options.scene;
  // Checked before the window opens, so a mistyped name fails without one appearing.
  if (!engine.HasScene(start)) {
    err << fmt::format("play: no scene \"{}\"; the scenes are {}\n", start,
                       ListOfNames(sceneNames));
    return 1;
  }

  engine::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  std::string error;
  const std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(windowOptions, error);
  if (!window) {
    err << "play: " << error << '\n';
    return 1;
  }
  // An unseen window is enough for a screenshot, which reads the picture back.
  if (!window->shown() && !options.screenshot) {
    err << kNoDisplayHint;
    return 1;
  }
  int exitCode = 0;
  {
    engine::FrontEnd frontEnd(engine, *window);
    const engine::DesktopOpener opener;
    // The handler keeps a reference to opener, which is declared first so that it outlives links.
    const engine::Connection links =
        application.urlOpened.Subscribe([&opener](const std::string& url) { opener.Open(url); });
    // Taken before the scene loads, which reads the save.
    std::optional<PlayRecording> recording;
    if (options.record) recording.emplace(engine, prefs, start);
    engine.LoadScene(start);
    PlayRecording* recorder = recording ? &*recording : nullptr;
    AddPlayerControls(engine, folder, recorder);
    if (options.screenshot) {
      exitCode = TakeScreenshot(options, frontEnd, *window, recorder, out, err);
    } else {
      PlayUntilQuit(frontEnd, *window, application, recorder);
    }
    if (recording) {
      // Closed before the game is told to quit. A record that cannot be written makes the exit
      // code 1 even after a good screenshot.
      if (const auto fault = recording->Finish(*options.record)) {
        err << "play: " << *fault << '\n';
        exitCode = 1;
      } else {
        out << fmt::format("recorded the drive in {} ({} frames)\n", *options.record,
                           recording->record().frameSeconds.size());
      }
    }
    application.NotifyQuit();
    // Comes after NotifyQuit, so a save made on quitting is judged too. It needs the front end,
    // hence its place inside the block; a screenshot run reports only through err.
    if (!options.screenshot && !prefs.lastSave()) {
      ShowSaveFailure(frontEnd, *window, prefs.lastSave().message());
    }
  }
  if (!prefs.lastSave()) {
    err << "play: the game was not saved: " << prefs.lastSave().message() << '\n';
    exitCode = 1;
  }
  return exitCode;
}

}  // namespace busdrive

// The callback runs when the command line is parsed, after this function has returned. So options
// and size are shared pointers held by the lambda, while app and exitCode are taken by reference
// and must outlive the parsing.
void RegisterPlayCommand(CLI::App& app, int& exitCode) {
  CLI::App* play = app.add_subcommand(
      "play",
      "Play in a window: the menu, the garage, the bus levels and the truck yard (keys: "
      "docs/controls.md)");
  const auto options = std::make_shared<busdrive::PlayOptions>();
  const auto size = std::make_shared<std::string>("1280x720");
  play->add_option("--scene", options->scene,
                   "Scene to start in: Profile, Giris (the main menu), Garage, Day_Scene or "
                   "drift (default: the profile form on a first start, else the main menu)")
      ->type_name("NAME");
  play->add_option("--save-dir", options->saveDir,
                   "Save folder (default $BUSDRIVE_SAVE_DIR, else $XDG_DATA_HOME/busdrive)");
  play->add_option("--size", *size, "Window size in pixels, WIDTHxHEIGHT")
      ->type_name("WxH")
      ->check([](const std::string& text) {
        return busdrive::ParseWindowSize(text)
                   ? std::string{}
                   : fmt::format(
                         "expected WIDTHxHEIGHT with each side 1 to {} pixels, e.g. "
                         "1280x720, not \"{}\"",
                         engine::ScreenState::kMaxSize, text);
      })
      ->capture_default_str();
  play->add_flag("--fullscreen", options->fullscreen, "Full screen at the desktop's size");
  CLI::Option* screenshot =
      play->add_option("--screenshot", options->screenshot,
                       "Play --frames frames, write the last to this PNG file, stop")
          ->type_name("FILE")
          ->check(busdrive::WritableFolderCheck());
  play->add_option("--frames", options->frames, "Frames of 0.02 s before the screenshot")
      ->type_name("N")
      ->check(busdrive::CountCheck())
      ->needs(screenshot)
      ->capture_default_str();
  play->add_option("--record", options->record,
                   "Write a drive record of the game to FILE when it ends, for busdrive replay")
      ->type_name("FILE")
      ->check(busdrive::WritableFolderCheck());
  // Lets options that play does not know be tried by the parent command, even after the word
  // "play".
  play->fallthrough();
  play->callback([&app, options, size, &exitCode] {
    busdrive::PlayOptions chosen = *options;
    // Holds a value here: given text has passed the check above, and the default parses as 1280 by
    // 720.
    std::tie(chosen.width, chosen.height) = *busdrive::ParseWindowSize(*size);
    if (!chosen.saveDir) {
      // The subcommand's own --save-dir wins. Otherwise the program-wide one is used, if it exists
      // and was given; the count keeps out one that was only registered.
      if (const CLI::Option* global = app.get_option_no_throw("--save-dir");
          global != nullptr && global->count() > 0) {
        chosen.saveDir = global->as<std::string>();
      }
    }
    exitCode = busdrive::RunPlay(chosen, std::cout, std::cerr);
  });
}
