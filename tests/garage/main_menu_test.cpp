/*
 * Runs the main menu, and the settings object of a garage scene, through engine frames and checks
 * what they leave in the preference store, the screen and quality settings, the log and the last
 * opened link. StartMenu builds the menu with its score and panels set, then steps one frame so
 * that its start code has run before a test looks. Tests then press keys or call the menu's
 * methods and read the stored values back through the fixture.
 */
#include <limits>
#include <string>

#include "garage/first_run.hpp"
#include "garage/main_menu.hpp"
#include "platform/app/application.hpp"
#include "platform/app/quality_settings.hpp"
#include "platform/app/screen.hpp"
#include "tests/garage/garage_fixture.hpp"

namespace garage_tests {
namespace {

class MainMenuTest : public GarageTest {
 protected:
  MainUtility& StartMenu(int startingScore = 750) {
    MainUtility* made = nullptr;
    engine.Build([&] {
      made = &scene().CreateGameObject("Main Menu").AddComponent<MainUtility>();
      made->startingScore = startingScore;
      made->exitMenu = Panel("Exit Menu");
      made->Loading = Panel("Loading");
    });
    Step();
    return *made;
  }
};

TEST_F(MainMenuTest, TheFirstRunDefaultsAreWrittenOnce) {
  StartMenu(750);
  EXPECT_EQ(Stored(Keys::FirstRun2), 3);
  EXPECT_EQ(Stored(Keys::Coins), 750);
  EXPECT_EQ(Stored(Keys::LevelXP), 1);
  EXPECT_EQ(Stored(Keys::TruckLevelNum), 1);
  EXPECT_EQ(Stored(Keys::TruckColor(1)), 1);
  for (int truck = 0; truck < garage::kFirstRunTrucks; ++truck) {
    for (const auto kind : {Keys::PartKind::Exhaust, Keys::PartKind::Guard, Keys::PartKind::Horn,
                            Keys::PartKind::Roof, Keys::PartKind::Ring}) {
      // A stored 3 marks an owned item and 0 one that is not, so each of these trucks begins with
      // item 0 of every kind listed here and without item 1.
      EXPECT_EQ(Stored(Keys::OwnedPart(truck, kind, 0)), 3) << truck;
      EXPECT_EQ(Stored(Keys::OwnedPart(truck, kind, 1)), 0) << truck;
    }
  }
  // The balance is moved away from 750 so that a second write of the defaults would show. Both the
  // direct call and another menu start must leave the 5 alone.
  Store(Keys::Coins, 5);
  EXPECT_FALSE(garage::WriteFirstRunDefaults(750));
  StartMenu(750);
  EXPECT_EQ(Stored(Keys::Coins), 5);
}

TEST_F(MainMenuTest, TheMenuSetsTheLowestQualityAndItsScreen) {
  // Starting from level 2 proves that the 0 read later was set by the menu.
  engine::QualitySettings::SetQualityLevel(2);
  ASSERT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  StartMenu();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(engine::Screen::width(), 1280);
  EXPECT_EQ(engine::Screen::height(), 720);
}

TEST_F(MainMenuTest, EscapeFlipsTheExitPanelAndEAddsToThePlainCoins) {
  MainUtility& menu = StartMenu(100);
  Tap(engine::KeyCode::Escape);
  EXPECT_TRUE(menu.exitMenu->activeSelf());
  Tap(engine::KeyCode::Escape);
  EXPECT_FALSE(menu.exitMenu->activeSelf());
  Tap(engine::KeyCode::E);
  EXPECT_EQ(Stored(Keys::Coins), 100 + MainUtility::kKeyBonus);
}

TEST_F(MainMenuTest, TheKeyBonusStopsAtTheTopOfThePlainCoins) {
  StartMenu();
  // Only 100 is left below the largest int, so the bonus has to be clamped; plain signed addition
  // past that limit would be undefined behaviour.
  Store(Keys::Coins, std::numeric_limits<int>::max() - 100);
  Tap(engine::KeyCode::E);
  EXPECT_EQ(Stored(Keys::Coins), std::numeric_limits<int>::max());
}

TEST_F(MainMenuTest, OnlyWebLinksAreOpened) {
  MainUtility& menu = StartMenu();
  auto& application = engine::Application::State();
  // An accepted link goes first to give lastOpenedURL a known value; a refused link is then
  // recognised by that value not changing.
  menu.OpenURL("https://busdrive.example.org/store/com.korvane.busdrive");
  ASSERT_TRUE(application.lastOpenedURL().has_value());
  EXPECT_EQ(*application.lastOpenedURL(),
            "https://busdrive.example.org/store/com.korvane.busdrive");
  for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)"}) {
    log.Clear();
    menu.OpenURL(refused);
    EXPECT_EQ(*application.lastOpenedURL(),
              "https://busdrive.example.org/store/com.korvane.busdrive");
    EXPECT_FALSE(log.entries().empty()) << "a refused link is logged: " << refused;
  }
}

TEST_F(MainMenuTest, LoadLevelShowsLoadingAndLoadsInTheBackground) {
  engine.RegisterScene("Garage", [](engine::Scene&) {});
  MainUtility& menu = StartMenu();
  menu.LoadLevel("Garage");
  EXPECT_TRUE(menu.Loading->activeSelf());
  ASSERT_NE(menu.loading(), nullptr);
  // The handle is fetched before the frames run, so the loop need not reach through the menu while
  // its scene is being replaced. The limit of 30 frames keeps a load that never ends from hanging
  // the test.
  const auto operation = menu.loading();
  for (int frame = 0; frame < 30 && !operation->isDone(); ++frame) Step();
  EXPECT_EQ(scene().name(), "Garage");
}

TEST_F(MainMenuTest, TheCameraRigIsHiddenExactlyInScenesNamedLikeTheGarage) {
  struct Case {
    const char* scene;
    bool shown;
  };
  // "Garage2" rules out a plain equality test on the scene name, which would leave the rig shown
  // there.
  for (const Case c : {Case{"Garage", false}, Case{"Garage2", false}, Case{"drift", true}}) {
    SCOPED_TRACE(c.scene);
    engine.RegisterScene(c.scene, [](engine::Scene&) {});
    engine.LoadScene(c.scene);
    engine::GameObject* rig = nullptr;
    engine.Build([&] {
      rig = &scene().CreateGameObject("Rig");
      auto& settings = scene().CreateGameObject("Settings").AddComponent<GarageSettings>();
      settings.cameraParent = rig;
    });
    Step();
    EXPECT_EQ(rig->activeSelf(), c.shown);
  }
}

}  // namespace
}  // namespace garage_tests
