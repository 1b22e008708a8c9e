/*
 * Presses the navigation actions of three UI components and checks which scene becomes active,
 * what is stored and which address is opened. The fixture registers four scenes built by one
 * function, and each load points `success`, `start` and `phone` at the new scene's components.
 * Actions that load a scene go through SceneAfter, which puts them in a OneShot, runs the frames
 * and returns the active scene's name. Actions that load nothing are called directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "economy/admob_req.hpp"
#include "platform/app/application.hpp"
#include "platform/app/quality_settings.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/ui/graphic.hpp"
#include "tests/support/bus_level_fixture.hpp"
#include "tests/support/test_world.hpp"
#include "ui/navigation.hpp"

namespace {

using Korvane::UI::PhoneMenu;
using Korvane::UI::StartScreen;
using Korvane::UI::Success;

// Ends where the application's identifier is to follow: RateUs opens this text with identifier()
// appended.
constexpr const char* kStorePage = "https://store.example.org/details?id=";

/// Runs its action once, in its first Update: a button pressed during a frame.
class OneShot : public engine::Component {
 public:
  std::function<void()> action;
  void Update() override {
    // The exchange empties `action` before the call, so a later Update finds nothing to run. The
    // function being called is then a temporary of this statement and no longer depends on the
    // component, which the action's own scene load may remove.
    if (action) std::exchange(action, nullptr)();
  }
};

/// Scenes to go to, each with the navigation components; the current one is
/// "Yard", where the tests start.
class NavigationTest : public testing_support::TestWorld {
 protected:
  NavigationTest() {
    engine::Debug::SetConsoleEnabled(false);
    for (const char* name : {"Yard", "Garage", "Giris", "drift"}) {
      engine.RegisterScene(name, [this](engine::Scene& scene) {
        engine::GameObject& panel = scene.CreateGameObject("Panel");
        success = &panel.AddComponent<Success>();
        success->storePage = kStorePage;
        success->LoadingTXT = &scene.CreateGameObject("Loading").AddComponent<engine::Text>();
        start = &panel.AddComponent<StartScreen>();
        start->storePage = kStorePage;
        phone = &panel.AddComponent<PhoneMenu>();
        ++loads;
      });
    }
    engine.LoadScene("Yard");
    Step();
    // The load of "Yard" above has counted itself; from here `loads` holds just the loads a test
    // causes.
    loads = 0;
  }
  ~NavigationTest() override { engine::Debug::SetConsoleEnabled(true); }

  /// Runs `action` inside the next frame, as a button does, and returns the
  /// scene active after `frames` frames.
  std::string SceneAfter(const std::function<void()>& action, int frames = 1) {
    // The object goes into the scene that is active now, and its action runs in the first of the
    // frames below. One frame is enough for a direct load; a background load needs more.
    Create("Press").AddComponent<OneShot>().action = action;
    Step(frames);
    return engine.activeScene().name();
  }
  /// An interstitial controller that survives the loads, its first advert loading.
  AdmobReq& AddAdverts() {
    engine::GameObject& object = Create("Adverts");
    auto& adverts = object.AddComponent<AdmobReq>();
    Step();
    return adverts;
  }

  // These three hide the TestWorld members of the same names, so `log` and `store` in the tests
  // mean these. `store` comes before `binding`, which is built from it.
  engine::LogCapture log;
  engine::PreferenceStore store;
  engine::PlayerPrefsBinding binding{store};
  engine::Ref<Success> success;
  engine::Ref<StartScreen> start;
  engine::Ref<PhoneMenu> phone;
  int loads = 0;
};

TEST_F(NavigationTest, RetryAndContinueReloadTheSceneAndOnlyContinueAdvancesTheLevel) {
  store.SetInt("TruckLevelID", 4);
  // Filled inside the action, while the text that shows it still belongs to the current scene; the
  // reload then replaces that scene.
  std::string loading;
  EXPECT_EQ(SceneAfter([&] {
              success->Retry();
              loading = success->LoadingTXT->text();
            }),
            "Yard");
  EXPECT_EQ(loading, "Loading...");
  // The scene is "Yard" before and after, so the name cannot prove a reload; the count does.
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(store.GetInt("TruckLevelID"), 4);

  EXPECT_EQ(SceneAfter([&] { success->Continue(); }), "Yard");
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(store.GetInt("TruckLevelID"), 5);
}

TEST_F(NavigationTest, EachActionLoadsItsScene) {
  // The order keeps every case honest: the scenes run Yard, Garage, Giris, drift, Garage and, with
  // LoadLevel, drift again, so no action starts in the scene it should reach.
  const struct {
    const char* name;
    void (Success::*action)();
    const char* scene;
  } cases[] = {{"Exit", &Success::Exit, "Garage"},
               {"anamenu", &Success::anamenu, "Giris"},
               {"drift", &Success::drift, "drift"},
               {"oyungir", &Success::oyungir, "Garage"}};
  for (const auto& c : cases) {
    // `success` is followed when the action runs, so each case uses the component that the load
    // before it created.
    EXPECT_EQ(SceneAfter([&] { ((*success).*c.action)(); }), c.scene) << c.name;
  }
  EXPECT_EQ(SceneAfter([&] { phone->LoadLevel("drift"); }), "drift");
}

TEST_F(NavigationTest, TheStartScreenLoadsTheGarageInTheBackgroundAndShowsAnInterstitial) {
  AdmobReq& adverts = AddAdverts();
  const auto first = adverts.interstitial;
  EXPECT_EQ(SceneAfter([&] { start->NextLevel(); }), "Yard") << "the load takes a few frames";
  EXPECT_NE(adverts.interstitial, first) << "the advert was asked for and the next requested";
  // After the first frame "Yard" was still active; these ten give the background load time to
  // finish.
  Step(10);
  EXPECT_EQ(engine.activeScene().name(), "Garage");
}

TEST_F(NavigationTest, TheMainMenuLoadHappensEvenWhenNoAdvertCanShow) {
  // No interstitial controller in the scene.
  EXPECT_EQ(SceneAfter([&] { success->anamenu(); }), "Giris");
}

TEST_F(NavigationTest, RatingOpensTheStorePageByTheIdentifierAndMoreGamesOnlyQuits) {
  auto& application = engine.System<engine::ApplicationState>();
  start->RateUs();
  EXPECT_EQ(application.lastOpenedURL(), std::string(kStorePage) + application.identifier());
  success->oyver();
  EXPECT_EQ(application.lastOpenedURL(), std::string(kStorePage) + application.identifier());

  start->storePage.clear();
  start->RateUs();
  EXPECT_TRUE(log.Contains("No store page is set: nothing to open"));

  // Kept as the reference for both actions below: neither `more` with its empty address nor
  // MoreGames may change it.
  const auto opened = application.lastOpenedURL();
  success->more();
  EXPECT_EQ(application.lastOpenedURL(), opened) << "an empty address opens nothing";
  EXPECT_TRUE(log.Contains("the address is empty"));

  start->MoreGames();
  EXPECT_TRUE(application.isQuitRequested());
  EXPECT_EQ(application.lastOpenedURL(), opened);
}

TEST_F(NavigationTest, TheQualityActionAppliesTheLowestLevelAndStoresNothing) {
  // Starts at 2, so that level 0 afterwards is the work of `kalitele`.
  engine::QualitySettings::SetQualityLevel(2);
  success->kalitele();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  EXPECT_FALSE(store.HasKey("Quality"));
}

TEST_F(NavigationTest, ThePhoneMenuShowsHidesAndFlipsPanels) {
  engine::GameObject& panel = Create("Phone Panel");
  phone->SetFalse(&panel);
  EXPECT_FALSE(panel.activeSelf());
  phone->ToggleObject(&panel);
  EXPECT_TRUE(panel.activeSelf());
  phone->ToggleObject(&panel);
  EXPECT_FALSE(panel.activeSelf());
  phone->SetTrue(&panel);
  EXPECT_TRUE(panel.activeSelf());
  // Passes by returning: a null panel must be accepted.
  phone->SetTrue(nullptr);
}

}  // namespace
