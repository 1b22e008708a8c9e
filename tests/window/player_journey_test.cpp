// A player's first evening with the game, in the window as `play` sets it up
// on a fresh save folder: only what a player does reaches the game (the
// mouse moved onto a button's middle and clicked, keys pressed and held, the
// window closed), and every step must show its scene and its controls within
// a few seconds of frames. BUSDRIVE_JOURNEY_SHOTS names a folder for a
// picture of every step, for a person to look at.

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/drive_record.hpp"
#include "app/game_scenes.hpp"
#include "app/play_command.hpp"
#include "app/record_play.hpp"
#include "app/replay_command.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "game/game_controller.hpp"
#include "game/parking_pause_menu.hpp"
#include "platform/app/application.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "save/pref_keys.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/drift_hud.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/garage_scene.hpp"
#include "scenes/giris_scene.hpp"
#include "scenes/profile_scene.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/window/offscreen_window.hpp"

namespace window_tests {
namespace {

namespace Keys = Korvane::Utils::PrefKeys;
namespace Scenes = busdrive::scenes;
using engine::Color;
using engine::GameObject;
using Korvane::Game::GameController;

constexpr float kFrameSeconds = 0.02f;
// The longest any step may take before what it leads to shows.
constexpr float kStepSeconds = 5.0f;
// A press held this long, as a finger or a mouse button is.
constexpr int kPressFrames = 3;
const Color kButtonFace{0.15f, 0.55f, 0.25f, 1.0f};

bool Under(const GameObject& object, const GameObject& root) {
  for (const engine::Transform* at = &object.transform(); at; at = at->parent()) {
    if (&at->gameObject() == &root) return true;
  }
  return false;
}

/// One start of the game on the save folder, set up as `play` sets it up:
/// the store bound, the scenes registered, the window open, the start scene
/// loaded and the player's controls added.
struct Start {
  Start(const std::filesystem::path& folder, bool record) : prefs(folder / engine::kPrefsFileName) {
    engine.System<engine::ApplicationState>().SetPersistentDataPath(folder);
    busdrive::RegisterGameScenes(engine);
    view = std::make_unique<OffscreenWindow>(engine);
    if (!view->open()) return;
    const std::string scene = busdrive::StartScene();
    if (record) {
      recording.emplace(engine, prefs, scene);
      view->BeforeEachFrame([this](float seconds) { recording->Frame(seconds); });
    }
    engine.LoadScene(scene);
    busdrive::AddPlayerControls(engine, folder, recording ? &*recording : nullptr);
  }

  engine::PreferenceStore prefs;
  const engine::PlayerPrefsBinding bound{prefs};
  engine::Engine engine;
  std::optional<busdrive::PlayRecording> recording;
  std::unique_ptr<OffscreenWindow> view;
};

/// A fresh save folder and a player in front of the game started on it.
class PlayerJourneyTest : public ::testing::Test {
 protected:
  /// Starts the game, as `busdrive play` does (with `--record` when `record`).
  void StartTheGame(bool record = false) {
    game.reset();
    game = std::make_unique<Start>(folder.path(), record);
    ASSERT_TRUE(game->view->open());
  }
  /// Closes the window: the game quits (the drive is recorded) and saves.
  void CloseTheWindow() {
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    view().Frames(1, kFrameSeconds);
    auto& application = engine().System<engine::ApplicationState>();
    ASSERT_TRUE(application.isQuitRequested()) << "closing the window did not quit";
    if (game->recording) {
      const auto fault = game->recording->Finish(folder / "journey.bdrv");
      ASSERT_FALSE(fault) << *fault;
    }
    application.NotifyQuit();
    ASSERT_TRUE(game->prefs.lastSave()) << game->prefs.lastSave().message();
    game.reset();
  }

  engine::Engine& engine() { return game->engine; }
  OffscreenWindow& view() { return *game->view; }
  [[nodiscard]] std::string Scene() { return engine().activeScene().name(); }
  /// Whether the object called `name` shows (is active with its parents).
  [[nodiscard]] bool Showing(const std::string& name) {
    const GameObject* object = engine().Find(name);
    return object && object->activeInHierarchy();
  }

  /// Plays frames until `done`, at most kStepSeconds of them; whether it came.
  bool FramesUntil(const std::function<bool()>& done) {
    for (float played = 0.0f; played < kStepSeconds; played += kFrameSeconds) {
      if (done()) return true;
      view().Frames(1, kFrameSeconds);
    }
    return done();
  }
  bool FramesUntilScene(const std::string& scene) {
    return FramesUntil([&] { return Scene() == scene; });
  }

  /// The one control called `name` a player can see, inside `panel` when
  /// one is named; a failure naming what was found otherwise.
  engine::Selectable* Shown(const std::string& name, const std::string& panel = "") {
    const GameObject* root = nullptr;
    if (!panel.empty()) {
      root = engine().Find(panel);
      if (!root || !root->activeInHierarchy()) {
        ADD_FAILURE() << "no panel \"" << panel << "\" shows in " << Scene();
        return nullptr;
      }
    }
    std::vector<engine::Selectable*> found;
    for (engine::Selectable* control : engine().FindObjectsOfType<engine::Selectable>()) {
      if (control->gameObject().name() != name) continue;
      if (root && !Under(control->gameObject(), *root)) continue;
      found.push_back(control);
    }
    if (found.size() != 1) {
      ADD_FAILURE() << found.size() << " controls \"" << name << "\" show in " << Scene()
                    << (panel.empty() ? "" : " under \"" + panel + "\"");
      return nullptr;
    }
    return found.front();
  }
  /// The screen point (pixels from the lower left) of the control's middle.
  static engine::Vector2 Middle(engine::Selectable& control) {
    const auto corners = control.GetComponent<engine::RectTransform>()->GetWorldCorners();
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    return {middle.x, middle.y};
  }

  /// The control's middle is on screen and nothing lies over it; a button
  /// shows its face and its label.
  void ExpectVisible(engine::Selectable& control) {
    const std::string name = control.gameObject().name();
    const engine::Vector2 middle = Middle(control);
    ASSERT_TRUE(middle.x >= 0 && middle.y >= 0 && middle.x < OffscreenWindow::kWidth &&
                middle.y < OffscreenWindow::kHeight)
        << "\"" << name << "\" is off the screen, at " << middle.x << ", " << middle.y;
    const GameObject* hit = engine::UIEventSystem::Current()->RaycastTopmost(middle);
    ASSERT_TRUE(hit && Under(*hit, control.gameObject()))
        << "\"" << (hit ? hit->name() : "nothing") << "\" lies over the middle of \"" << name
        << "\"";
    if (!dynamic_cast<engine::Button*>(&control)) return;
    const engine::Picture picture = view().Capture();
    const PictureBox box = BoxOf(*control.GetComponent<engine::RectTransform>(), picture.height);
    EXPECT_LT(ColorDistance(picture.At((box.left + box.right) / 2, box.top + 1), kButtonFace), 0.1f)
        << "\"" << name << "\" does not show its face";
    EXPECT_GT(1.0f - ShareUnlike(picture, box, Color::white(), 0.25f), 0.003f)
        << "\"" << name << "\" shows no label";
  }

  /// What a player does to press a control: the mouse onto its middle, the
  /// left button pressed, held a moment and let go.
  void Press(const std::string& name, const std::string& panel = "") {
    SCOPED_TRACE("pressing \"" + name + "\" in " + Scene());
    engine::Selectable* control = Shown(name, panel);
    ASSERT_NE(control, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectVisible(*control));
    const engine::Vector2 point = Middle(*control);
    PushClick(static_cast<int>(point.x), OffscreenWindow::kHeight - 1 - static_cast<int>(point.y));
  }
  /// The mouse moved to a window pixel (from the top left), its left
  /// button pressed, held a moment and let go.
  void PushClick(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(view().window().sdl());
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
    view().Frames(1, kFrameSeconds);
    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(view().window().sdl());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
    view().Frames(kPressFrames, kFrameSeconds);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    view().Frames(1, kFrameSeconds);
  }
  /// A click on the button labelled `label`.
  void Click(const std::string& label, const std::string& panel = "") {
    Press(label + " Button", panel);
  }
  /// Opens the choice list `name` (inside `panel`) and clicks its row `option`
  /// where the list draws it: rows as high as the list's box, under it, or
  /// over it when they would run off the bottom and there is room above.
  void Choose(const std::string& name, const std::string& panel, const std::string& option) {
    SCOPED_TRACE("choosing \"" + option + "\" in \"" + name + "\"");
    ASSERT_NO_FATAL_FAILURE(Press(name, panel));
    auto* list = dynamic_cast<engine::Dropdown*>(Shown(name, panel));
    ASSERT_NE(list, nullptr) << "\"" << name << "\" is no choice list";
    ASSERT_TRUE(list->isExpanded()) << "the click did not open the list";
    const auto& options = list->options();
    const auto row = std::find_if(options.begin(), options.end(),
                                  [&](const auto& each) { return each.text == option; });
    ASSERT_NE(row, options.end()) << "no option \"" << option << "\"";
    const PictureBox box =
        BoxOf(*list->GetComponent<engine::RectTransform>(), OffscreenWindow::kHeight);
    const int height = box.bottom - box.top;
    const int rows = static_cast<int>(options.size());
    const bool above =
        box.bottom + height * rows > OffscreenWindow::kHeight && box.top - height * rows >= 0;
    const int top = (above ? box.top - height * rows : box.bottom) +
                    height * static_cast<int>(row - options.begin());
    Picture("choice-list");
    PushClick((box.left + box.right) / 2, top + height / 2);
    EXPECT_FALSE(list->isExpanded()) << "the list stayed open";
    EXPECT_EQ(list->value(), static_cast<int>(row - options.begin())) << "another row was chosen";
  }

  /// Text typed on the keyboard, into whatever has the focus.
  void Type(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(view().window().sdl());
    text.copy(event.text.text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
    view().Frames(1, kFrameSeconds);
  }

  void Key(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(view().window().sdl());
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
  }
  /// A key tapped: pressed for a few frames and let go.
  void Tap(SDL_Keycode key) {
    Key(key, true);
    view().Frames(kPressFrames, kFrameSeconds);
    Key(key, false);
    view().Frames(1, kFrameSeconds);
  }
  /// A key held for `seconds` of frames.
  void Hold(SDL_Keycode key, float seconds) {
    Key(key, true);
    view().Frames(static_cast<int>(seconds / kFrameSeconds), kFrameSeconds);
    Key(key, false);
    view().Frames(1, kFrameSeconds);
  }

  /// The step's picture, kept when BUSDRIVE_JOURNEY_SHOTS names a folder.
  void Picture(const std::string& step) {
    const char* keep = std::getenv("BUSDRIVE_JOURNEY_SHOTS");
    if (!keep) return;
    std::string error;
    const auto file = std::filesystem::path(keep) / fmt::format("{:02}-{}.png", ++shots_, step);
    EXPECT_TRUE(engine::WritePng(view().Capture(), file, error)) << error;
  }

  /// Plays until the scene is `scene`; then its buttons `labels` show.
  void Arrive(const std::string& scene, const std::vector<std::string>& labels,
              const std::string& panel = "") {
    ASSERT_TRUE(FramesUntilScene(scene))
        << "still in " << Scene() << " after " << kStepSeconds << " s, not in " << scene;
    view().Frames(2, kFrameSeconds);  // what a player sees of it
    ExpectButtons(labels, panel);
  }
  void ExpectButtons(const std::vector<std::string>& labels, const std::string& panel = "") {
    for (const std::string& label : labels) {
      SCOPED_TRACE("the button \"" + label + "\" in " + Scene());
      engine::Selectable* button = Shown(label + " Button", panel);
      ASSERT_NE(button, nullptr);
      ASSERT_NO_FATAL_FAILURE(ExpectVisible(*button));
    }
  }
  /// Plays until the truck yard's start fade has gone: the pause menu answers then.
  void YardReady() {
    ASSERT_TRUE(FramesUntil([&] {
      const auto* menu = engine().FindObjectOfType<PauseMen>();
      return Scene() == Scenes::kDriftSceneName && menu && menu->started;
    })) << "the truck yard's start fade never went";
  }
  /// Escape opens the pause menu, which shows `labels`.
  void Pause(const char* panel, const std::vector<std::string>& labels) {
    Tap(SDLK_ESCAPE);
    ASSERT_TRUE(FramesUntil([&] { return Showing(panel); })) << "Escape opened no pause menu";
    view().Frames(1, kFrameSeconds);
    ASSERT_NO_FATAL_FAILURE(ExpectButtons(labels, panel));
  }

  const engine::QuietConsole quiet;
  testing_support::TempFolder folder{"journey"};
  std::unique_ptr<Start> game;

 private:
  int shots_ = 0;
};

TEST_F(PlayerJourneyTest, FromTheFirstStartThroughBothDrivesAndBackByClicksAndKeys) {
  // A first start shows the profile form, without Skip: filled and sent,
  // it goes on to the garage.
  ASSERT_NO_FATAL_FAILURE(StartTheGame());
  ASSERT_NO_FATAL_FAILURE(Arrive(Scenes::kProfileSceneName, {"Send", "Exit"}));
  EXPECT_FALSE(Showing("Skip Button")) << "a first start offers to skip the form";
  Picture("profile");
  ASSERT_NO_FATAL_FAILURE(Press("Name Field"));
  Type("Deniz");
  ASSERT_NO_FATAL_FAILURE(Press("Age Field"));
  Tap(SDLK_BACKSPACE);  // the 0 it shows
  Type("34");
  Picture("profile-filled");
  ASSERT_NO_FATAL_FAILURE(Click("Send"));
  ASSERT_NO_FATAL_FAILURE(Arrive(Scenes::kGarageSceneName, {"Bus Levels", "Truck Yard", "Drive"}));
  Picture("garage-first");
  ASSERT_NO_FATAL_FAILURE(CloseTheWindow());

  // The next start goes to the main menu; Play, the garage.
  ASSERT_NO_FATAL_FAILURE(StartTheGame(/*record=*/true));
  ASSERT_NO_FATAL_FAILURE(Arrive(Scenes::kGirisSceneName, {"Play", "Settings", "Rate", "Exit"}));
  Picture("main-menu");
  ASSERT_NO_FATAL_FAILURE(Click("Play"));
  ASSERT_NO_FATAL_FAILURE(
      Arrive(Scenes::kGarageSceneName, {"Bus Levels", "Truck Yard", "Drive", "Parts", "Paint"}));
  Picture("garage");

  // Bus Levels, Drive: the loading bar, then level 1 of the bus town.
  ASSERT_NO_FATAL_FAILURE(Click("Bus Levels"));
  ASSERT_NO_FATAL_FAILURE(Click("Drive"));
  EXPECT_TRUE(Showing("Loading") || Scene() == Scenes::kDaySceneName) << "no loading bar";
  ASSERT_NO_FATAL_FAILURE(Arrive(Scenes::kDaySceneName, {"Pause"}));
  EXPECT_TRUE(Showing("Level 1")) << "the bus town did not start at level 1";
  ASSERT_TRUE(FramesUntil([] {
    return GameController::Instance() &&
           GameController::Instance()->State() == GameController::GameState::Started;
  })) << "the passenger never boarded";
  Picture("bus-level-1");

  // Drive a bit: the throttle key moves the bus.
  engine::CarController* bus = engine::CarController::currentPlayerVehicle();
  ASSERT_NE(bus, nullptr);
  const engine::Vector3 busStart = bus->transform().position();
  ASSERT_NO_FATAL_FAILURE(Hold(SDLK_w, 3.0f));
  ASSERT_NO_FATAL_FAILURE(Hold(SDLK_a, 0.5f));
  EXPECT_GT(glm::length(bus->transform().position() - busStart), 4.0f) << "W did not drive the bus";
  Picture("bus-driving");

  // Escape: the pause menu holds the game; Escape again goes back to the drive.
  ASSERT_NO_FATAL_FAILURE(Pause("Pause Menu", {"Resume", "Retry", "Settings", "Exit", "Quit"}));
  const engine::Vector3 pausedAt = bus->transform().position();
  view().Frames(50, kFrameSeconds);
  EXPECT_LT(glm::length(bus->transform().position() - pausedAt), 0.01f)
      << "the bus drove on under the pause menu";
  Tap(SDLK_ESCAPE);
  EXPECT_FALSE(Showing("Pause Menu")) << "Escape did not close the pause menu";

  // The pause menu's settings: the biggest screen mode, which the truck
  // yard asks for when it starts; Escape closes the settings.
  ASSERT_NO_FATAL_FAILURE(Pause("Pause Menu", {"Resume", "Retry", "Settings", "Exit", "Quit"}));
  ASSERT_NO_FATAL_FAILURE(Click("Settings", "Pause Menu"));
  ASSERT_TRUE(Showing("Settings Panel")) << "Settings opened nothing";
  ASSERT_NO_FATAL_FAILURE(ExpectButtons({"Close"}, "Settings Panel"));
  ASSERT_NO_FATAL_FAILURE(Choose("Resolution", "Settings Panel", "1920 x 1080"));
  Picture("settings");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(Keys::Resolution)), 1080);
  Tap(SDLK_ESCAPE);
  EXPECT_FALSE(Showing("Settings Panel")) << "Escape did not close the settings";

  // Exit: back to the garage.
  ASSERT_NO_FATAL_FAILURE(ExpectButtons({"Exit"}, "Pause Menu"));
  Picture("bus-pause-menu");
  ASSERT_NO_FATAL_FAILURE(Click("Exit", "Pause Menu"));
  ASSERT_NO_FATAL_FAILURE(Arrive(Scenes::kGarageSceneName, {"Bus Levels", "Truck Yard", "Drive"}));
  Picture("garage-again");

  // Truck Yard, Drive: the yard, where the first parking level shows.
  ASSERT_NO_FATAL_FAILURE(Click("Truck Yard"));
  ASSERT_NO_FATAL_FAILURE(Click("Drive"));
  EXPECT_TRUE(Showing("Loading") || Scene() == Scenes::kDriftSceneName) << "no loading bar";
  ASSERT_NO_FATAL_FAILURE(Arrive(Scenes::kDriftSceneName, {}));
  ASSERT_NO_FATAL_FAILURE(YardReady());
  ASSERT_NO_FATAL_FAILURE(ExpectButtons({"Pause"}));
  Picture("truck-yard");
  // A first try, which the level chosen below starts over.
  const engine::Vector3 spawn =
      engine().FindObjectOfType<VehicleController2017>()->transform().position();
  ASSERT_NO_FATAL_FAILURE(Hold(SDLK_w, 2.0f));

  // The pause menu's level list: level 1, "Play this level?", Play.
  ASSERT_NO_FATAL_FAILURE(Pause(Scenes::kPauseMenuName, {"Resume", "Retry", "Levels", "Exit"}));
  Picture("yard-pause-menu");
  ASSERT_NO_FATAL_FAILURE(Click("Levels", Scenes::kPauseMenuName));
  ASSERT_TRUE(FramesUntil([&] { return Showing(Scenes::kLevelListName); })) << "no level list";
  ASSERT_NO_FATAL_FAILURE(ExpectButtons({"Level 1", "Back"}, Scenes::kLevelListName));
  Picture("level-list");
  ASSERT_NO_FATAL_FAILURE(Click("Level 1", Scenes::kLevelListName));
  ASSERT_TRUE(FramesUntil([&] { return Showing(Scenes::kSelectDialogName); }))
      << "choosing level 1 asked nothing";
  ASSERT_NO_FATAL_FAILURE(ExpectButtons({"Play", "Cancel"}, Scenes::kSelectDialogName));
  Picture("play-this-level");
  // The chosen level starts the yard again.
  engine().activeScene().CreateGameObject("Before The Level Started");
  ASSERT_NO_FATAL_FAILURE(Click("Play", Scenes::kSelectDialogName));
  ASSERT_TRUE(FramesUntil([&] { return engine().Find("Before The Level Started") == nullptr; }))
      << "Play did not start the level";
  ASSERT_NO_FATAL_FAILURE(YardReady());
  Picture("parking-level-1");
  auto* truck = engine().FindObjectOfType<VehicleController2017>();
  ASSERT_NE(truck, nullptr);
  const engine::Vector3 truckStart = truck->transform().position();
  EXPECT_LT(glm::length(truckStart - spawn), 0.5f) << "the level did not start at its spawn";

  // Drive a bit: the Gas key moves the truck.
  ASSERT_NO_FATAL_FAILURE(Hold(SDLK_w, 3.0f));
  EXPECT_GT(glm::length(truck->transform().position() - truckStart), 5.0f)
      << "W did not drive the truck";

  Picture("parking-driving");

  // Escape: the pause menu holds the game; Exit goes back to the garage.
  ASSERT_NO_FATAL_FAILURE(Pause(Scenes::kPauseMenuName, {"Resume", "Retry", "Levels", "Exit"}));
  Picture("parking-pause-menu");
  const engine::Vector3 parkedAt = truck->transform().position();
  view().Frames(50, kFrameSeconds);
  EXPECT_LT(glm::length(truck->transform().position() - parkedAt), 0.01f)
      << "the truck drove on under the pause menu";
  ASSERT_NO_FATAL_FAILURE(Click("Exit", Scenes::kPauseMenuName));
  ASSERT_NO_FATAL_FAILURE(Arrive(Scenes::kGarageSceneName, {"Bus Levels", "Truck Yard", "Drive"}));
  Picture("garage-at-the-end");

  // Closing the window quits; the quit notification saved what was played.
  ASSERT_NO_FATAL_FAILURE(CloseTheWindow());
  const engine::PreferenceStore saved(folder / engine::kPrefsFileName);
  EXPECT_EQ(saved.GetString(std::string(Keys::PlayerName)), "Deniz");
  EXPECT_EQ(saved.GetInt(std::string(Keys::PlayerAge)), 34);
  EXPECT_EQ(saved.GetInt(std::string(Keys::StartMenu)), 3) << "the sent form comes back";
  EXPECT_EQ(saved.GetInt(std::string(Keys::FirstRun2)), 3) << "no first-run defaults";
  EXPECT_TRUE(saved.HasKey(std::string(Keys::TruckID))) << "no chosen truck";
  EXPECT_TRUE(saved.HasKey(std::string(Keys::TruckLevelID))) << "no chosen parking level";

  // The recorded evening replays to the same drives: the replay's screen is the window's too.
  auto read = busdrive::ReadDriveRecord(folder / "journey.bdrv");
  ASSERT_TRUE(std::holds_alternative<busdrive::DriveRecord>(read)) << std::get<std::string>(read);
  std::ostringstream replayed;
  const busdrive::ReplayRun run = busdrive::Replay(std::get<busdrive::DriveRecord>(read), replayed);
  EXPECT_EQ(run.exitCode, 0) << replayed.str();
}

}  // namespace
}  // namespace window_tests
