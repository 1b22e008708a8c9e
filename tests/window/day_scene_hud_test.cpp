/*
 * Feeds key strokes and touches into the engine's input state, ticks it, and judges the result by
 * which named objects are active, by the time scale and by the quit flag. One test draws to an
 * offscreen window instead and reads the success screen's colours. The last one measures text with
 * the window's fonts, using a new session for each registered scene. In the Escape tests the scene
 * is loaded first, then the controls object is added, and only then does input follow.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_scenes.hpp"
#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "game/game_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/window/player_controls.hpp"
#include "platform/window/ui_text.hpp"
#include "tests/support/layout_check.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/window/offscreen_window.hpp"

namespace window_tests {
namespace {

using engine::KeyCode;

constexpr float kFrame = busdrive::HeadlessSession::kFrameSeconds;

// Gives each test a new session in a temporary folder of its own. The members' order counts: the
// session is built from the folder's path, and as members are destroyed in reverse, the folder
// outlives it.
class DaySceneHudWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { session.reset(); }
  engine::Engine& engine() { return session->engine(); }
  // A full stroke takes two ticks, one with the key down and one with it up, so that the next call
  // is a new press and not a key still held.
  void Escape() {
    auto& input = engine().System<engine::InputState>();
    input.PressKey(KeyCode::Escape);
    engine().Tick(kFrame);
    input.ReleaseKey(KeyCode::Escape);
    engine().Tick(kFrame);
  }
  // An object under an inactive parent is not shown, and neither is a name that is not found, so a
  // panel that does not exist passes as hidden.
  bool Shown(const char* name) {
    const engine::GameObject* object = engine().Find(name);
    return object != nullptr && object->activeInHierarchy();
  }
  // Sends a touch rather than calling the button's handler, so the tap has to find its way through
  // the interface. A missing name ends this helper only; the calling test runs on.
  void Press(const char* name) {
    engine::GameObject* object = engine().Find(name);
    ASSERT_NE(object, nullptr) << name;
    const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and (300,
    // 100) give (200, 70).
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    auto& input = engine().System<engine::InputState>();
    input.BeginTouch(0, {middle.x, middle.y});
    engine().Tick(kFrame);
    input.EndTouch(0);
    engine().Tick(kFrame);
  }

  const engine::QuietConsole quiet;
  testing_support::TempFolder folder{"hud-window"};
  engine::LogCapture log;
  std::unique_ptr<busdrive::HeadlessSession> session =
      std::make_unique<busdrive::HeadlessSession>(folder.path());
};

// Escape pauses instead of quitting; with the settings open it closes them
// first; the menu's Quit ends the game.
TEST_F(DaySceneHudWindowTest, EscapeOpensThePauseMenuWhoseQuitButtonEndsTheGame) {
  ASSERT_TRUE(busdrive::LoadDayScene(engine()));
  engine().activeScene().CreateGameObject("Controls").AddComponent<engine::PlayerControls>();
  engine().Tick(kFrame);
  const auto& application = engine().System<engine::ApplicationState>();

  Escape();
  ASSERT_TRUE(Shown("Pause Menu"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Press("Settings Button");
  ASSERT_TRUE(Shown("Settings Panel"));
  Escape();
  EXPECT_FALSE(Shown("Settings Panel"));
  EXPECT_TRUE(Shown("Pause Menu"));
  Escape();
  EXPECT_FALSE(Shown("Pause Menu"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(application.isQuitRequested());

  Escape();
  Press("Quit Button");
  EXPECT_TRUE(application.isQuitRequested());
}

// Drawn: three gold stars on the success screen, the HUD below dimmed by
// the backdrop, the coins and time in white.
TEST_F(DaySceneHudWindowTest, TheSuccessScreenShowsGoldStarsOverADimmedHud) {
  ASSERT_TRUE(busdrive::LoadDayScene(engine()));
  ASSERT_TRUE(session->RunUntil(
      [] {
        return Korvane::Game::GameController::Instance()->State() ==
               Korvane::Game::GameState::Started;
      },
      10.0f));
  // The 720 here is repeated in the BoxOf calls below as the picture's height; they must change
  // together.
  OffscreenWindow view(engine(), 1280, 720);
  ASSERT_TRUE(view.open());
  view.Frames(2);
  engine::RectTransform& pause =
      *engine().Find("Pause Button")->GetComponent<engine::RectTransform>();
  const PictureBox button = BoxOf(pause, 720);
  // The same pixel is read before and after the level ends, so only the dimming counts: a green of
  // 0.5 must fall below 0.3.
  const engine::Color before = view.Capture().At((button.left + button.right) / 2, button.top + 4);
  Korvane::Game::GameController::Instance()->FinishGame();
  view.Frames(2);
  const engine::Picture picture = view.Capture();

  engine::GameObject* stars = engine().Find("3 Stars");
  ASSERT_NE(stars, nullptr) << "a level finished at once earns three stars";
  for (engine::Transform* star : stars->transform().children()) {
    const PictureBox box = BoxOf(*star->gameObject().GetComponent<engine::RectTransform>(), 720);
    const engine::Color middle = picture.At((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    EXPECT_GT(middle.r, 0.8f) << star->gameObject().name() << " is not gold";
    EXPECT_GT(middle.g, 0.6f);
    EXPECT_LT(middle.b, 0.4f);
    const engine::Color corner = picture.At(box.left + 2, box.top + 2);
    EXPECT_GT(ColorDistance(corner, middle), 0.3f) << "a star shape, not a gold square";
  }
  const engine::Color after = picture.At((button.left + button.right) / 2, button.top + 4);
  EXPECT_LT(after.g, before.g * 0.6f) << "the pause button is not dimmed";
  const PictureBox summary =
      BoxOf(*engine().Find("Summary")->GetComponent<engine::RectTransform>(), 720);
  // One minus the share unlike white is the share of near-white pixels, and text must fill over 2%
  // of the box.
  EXPECT_GT(1.0f - ShareUnlike(picture, summary, engine::Color::white(), 0.25f), 0.02f)
      << "no coins and time";
}

// The main menu answers Escape with its own exit panel; the game goes on.
TEST_F(DaySceneHudWindowTest, EscapeInTheMainMenuOpensItsExitPanelWithoutQuitting) {
  busdrive::RegisterGameScenes(engine());
  engine().LoadScene("Giris");
  engine().activeScene().CreateGameObject("Controls").AddComponent<engine::PlayerControls>();
  engine().Tick(kFrame);
  Escape();
  EXPECT_TRUE(Shown("Exit Menu"));
  EXPECT_FALSE(engine().System<engine::ApplicationState>().isQuitRequested());
}

// The truck yard's pause menu answers Escape once the start fade has gone.
TEST_F(DaySceneHudWindowTest, EscapeInTheTruckYardPausesWithoutQuitting) {
  busdrive::RegisterGameScenes(engine());
  engine().LoadScene("drift");
  engine::GameObject& controls = engine().activeScene().CreateGameObject("Controls");
  controls.AddComponent<engine::PlayerControls>();
  engine().DontDestroyOnLoad(controls);
  // A condition that is never true makes this play the full five seconds, so the result tells
  // nothing.
  session->RunUntil([] { return false; }, 5.0f);
  Escape();
  EXPECT_TRUE(Shown("Pause Menu"));
  EXPECT_FALSE(engine().System<engine::ApplicationState>().isQuitRequested());
}

// The layout check with the typeface the window draws: what fits by the
// headless measure fits as drawn.
TEST_F(DaySceneHudWindowTest, EveryGameSceneFitsWithTheWindowsOwnTypeface) {
  session.reset();  // one engine at a time
  std::vector<std::string> names;
  {
    engine::Engine probe;
    names = busdrive::RegisterGameScenes(probe);
  }
  // The fonts need a current ImGui context, and building the atlas here makes the glyph sizes
  // available without a window. The inner block ends the fonts and the measure before the context
  // is destroyed.
  ImGuiContext* context = ImGui::CreateContext();
  {
    const engine::FontSet fonts;
    ASSERT_TRUE(ImGui::GetIO().Fonts->Build());
    const engine::FontMeasure measure(fonts);
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      std::filesystem::create_directories(folder.path() / name);
      // A folder and an engine for each scene keep one scene's saved data from reaching the next.
      // The session ends with its round of the loop, so two never live at once.
      auto game = std::make_unique<busdrive::HeadlessSession>(folder.path() / name);
      busdrive::RegisterGameScenes(game->engine());
      game->engine().LoadScene(name);
      game->RunUntil([] { return false; }, 8.0f);
      // Problems at all three sizes are gathered into one text, so that a failure lists them
      // together.
      std::string report;
      const int sizes[][2] = {{900, 506}, {1280, 720}, {1920, 1080}};
      for (const auto& size : sizes) {
        for (const std::string& problem :
             testing_support::PanelProblemsAt(game->engine(), size[0], size[1], measure)) {
          report += problem + "\n";
        }
      }
      EXPECT_EQ(report, "");
    }
  }
  ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace window_tests
