/*
 * Runs the pause menu and the level list through engine frames and direct calls, then checks what
 * they show, store and load. Build stores the unlocked count, enters a stub scene and creates both
 * components, so a test that uses menu or list has to call it first. The stub scenes build
 * nothing; they count their loads and note the time scale, which lets a test see a reload after
 * the menu itself is gone. The list starts hidden and reads its saved values once OpenList shows
 * it.
 */
#include <gtest/gtest.h>

#include "game/parking_level_select.hpp"
#include "game/parking_pause_menu.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "tests/game/parking_fixture.hpp"

namespace parking_tests {
namespace {

/// A pause menu holding a level list of `kLevels` levels, in a scene that
/// can be loaded again by its name.
class TruckMenuTest : public testing_support::TestWorld {
 protected:
  // The label and star tables in the tests have one row for each of these levels, so a change here
  // needs matching rows there.
  static constexpr int kLevels = 4;

  void Build(int unlocked) {
    PlayerPrefs::SetInt(std::string(PrefKeys::TruckLevelNum), unlocked);
    engine.RegisterScene("Parking", [this](engine::Scene&) {
      ++loads;
      timeScaleAtLoad = engine::Time::timeScale();
    });
    engine.RegisterScene("Garage", [this](engine::Scene&) { ++garageLoads; });
    engine.LoadScene("Parking");
    // The LoadScene call above has already counted one load; without this reset a test expecting 1
    // would see 2.
    loads = 0;
    // As a scene builds it: Awake once everything is set.
    engine.Build([&] { Make(); });
  }
  void Make() {
    engine::GameObject& root = Create("Pause Root");
    menu = &root.AddComponent<PauseMen>();
    menu->PauseMenu = &Hidden("Pause Menu", root);
    menu->mobileControlls = &Hidden("Controls", root);
    menu->startFade = &Hidden("Fade", root);
    menu->LoadingText = &Create("Loading").AddComponent<engine::Text>();
    engine::GameObject& panel = Create("Level List", &root.transform());
    // Hidden before the component is added, so the list stays asleep until OpenList and tests can
    // still store values after Build.
    panel.SetActive(false);
    list = &panel.AddComponent<LevelSelect>();
    for (int i = 0; i < kLevels; ++i) {
      list->Locks.emplace_back(&Shown("Lock", panel));
      list->star1Level.emplace_back(&Hidden("Star 1", panel));
      list->star2Level.emplace_back(&Hidden("Star 2", panel));
      list->star3Level.emplace_back(&Hidden("Star 3", panel));
      list->bestTime.emplace_back(
          &Create("Best Time", &panel.transform()).AddComponent<engine::Text>());
    }
    list->selectDialog = &Hidden("Dialog", root);
    list->loading = &Hidden("Loading Panel", root);
  }
  engine::GameObject& Hidden(const char* name, engine::GameObject& parent) {
    engine::GameObject& object = Create(name, &parent.transform());
    object.SetActive(false);
    return object;
  }
  engine::GameObject& Shown(const char* name, engine::GameObject& parent) {
    return Create(name, &parent.transform());
  }
  // The frame after showing the panel lets the list fill its labels, stars and locks before a test
  // reads them.
  void OpenList() {
    list->gameObject().SetActive(true);
    Step();
  }

  engine::Ref<PauseMen> menu;
  engine::Ref<LevelSelect> list;
  // Outside a frame a scene loads at once: the menu is gone right after.
  int loads = 0;
  // -1 is neither the paused 0 nor the normal 1, so a load that never happened cannot pass for
  // either.
  float timeScaleAtLoad = -1.0f;
  int garageLoads = 0;
};

TEST_F(TruckMenuTest, AFreshInstallUnlocksOnlyTheFirstLevel) {
  Build(1);
  OpenList();
  EXPECT_EQ(list->temp, 1);
  EXPECT_FALSE(list->Locks[0]->activeSelf());
  EXPECT_TRUE(list->Locks[1]->activeSelf());
  // The locked level is tried first, while the dialog is still hidden; after a successful choice
  // the dialog would be open and the check would say nothing.
  list->SelectLevel(1);
  EXPECT_FALSE(list->selectDialog->activeSelf()) << "locked";
  list->SelectLevel(0);
  EXPECT_TRUE(list->selectDialog->activeSelf());
  EXPECT_EQ(list->tempID, 0);
}

TEST_F(TruckMenuTest, BestTimesAndStarsOfEachLevel) {
  Build(4);
  const float minutes[] = {9.0f, 12.0f, 0.0f, 0.0f};
  // 5.7 seconds must show as 05: the fraction is cut off, not rounded. Levels 2 and 3 get no
  // stored time and show 00:00.
  const float seconds[] = {5.7f, 30.0f, 0.0f, 0.0f};
  for (int i = 0; i < 2; ++i) {
    PlayerPrefs::SetFloat(PrefKeys::TruckMinutes(i), minutes[i]);
    PlayerPrefs::SetFloat(PrefKeys::TruckSeconds(i), seconds[i]);
  }
  PlayerPrefs::SetInt(PrefKeys::Star(0), 2);
  PlayerPrefs::SetInt(PrefKeys::Star(1), 3);
  PlayerPrefs::SetInt(PrefKeys::Star(3), 7);  // no star count: left as the scene has them
  // Shown by hand so that "left alone" differs from "hidden": with 7 stored, row 3 still expects
  // its first star on and the other two off.
  list->star1Level[3]->SetActive(true);
  OpenList();
  const char* labels[] = {"09:05", "12:30", "00:00", "00:00"};
  const bool stars[][3] = {
      {true, true, false}, {true, true, true}, {false, false, false}, {true, false, false}};
  for (int i = 0; i < kLevels; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list->bestTime[static_cast<std::size_t>(i)]->text(), labels[i]);
    EXPECT_EQ(list->star1Level[static_cast<std::size_t>(i)]->activeSelf(), stars[i][0]);
    EXPECT_EQ(list->star2Level[static_cast<std::size_t>(i)]->activeSelf(), stars[i][1]);
    EXPECT_EQ(list->star3Level[static_cast<std::size_t>(i)]->activeSelf(), stars[i][2]);
    EXPECT_FALSE(list->Locks[static_cast<std::size_t>(i)]->activeSelf());
  }
}

// Pausing sets the time scale to 0, and a reload that kept it would start frozen. The scale is
// captured inside the load, so it has to be restored before the scene is loaded, not afterwards.
TEST_F(TruckMenuTest, ChoosingALevelWhilePausedReloadsAtNormalSpeed) {
  Build(3);
  StepSeconds(3.1f);  // the start fade
  ASSERT_TRUE(menu->started);
  menu->Pause();
  EXPECT_TRUE(menu->PauseMenu->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  OpenList();
  // With 3 levels unlocked, index 2 is the highest one allowed. SelectLevel only remembers the
  // choice; SelectLevelNow stores it and reloads.
  list->SelectLevel(2);
  list->SelectLevelNow();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(timeScaleAtLoad, 1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelID)), 2);
}

TEST_F(TruckMenuTest, ThePauseMenuOpensOnlyAfterTheStartFade) {
  Build(1);
  Step();
  EXPECT_TRUE(menu->startFade->activeSelf());
  menu->Pause();
  EXPECT_FALSE(menu->PauseMenu->activeSelf()) << "not started yet";
  StepSeconds(3.1f);
  EXPECT_FALSE(menu->startFade->activeSelf());
  // Pressed before the step so that the menu finds the key down during that frame.
  engine::Input::State().PressKey(engine::KeyCode::Escape);
  Step();
  EXPECT_TRUE(menu->PauseMenu->activeSelf()) << "the back key";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  menu->Resume();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(menu->PauseMenu->activeSelf());
  EXPECT_TRUE(menu->mobileControlls->activeSelf());
  menu->Pause();
  menu->Retry();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(timeScaleAtLoad, 1.0f);
}

TEST_F(TruckMenuTest, ExitLoadsTheGarageInTheBackground) {
  Build(1);
  // Hidden first, so the check after Exit proves that Exit itself shows the text.
  menu->LoadingText->gameObject().SetActive(false);
  engine::Time::SetTimeScale(0.0f);
  menu->Exit();
  EXPECT_TRUE(menu->LoadingText->gameObject().activeSelf());
  EXPECT_EQ(menu->LoadingText->text(), "Please Wait...");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The load finishes over later frames, so the garage is counted only after some time has been
  // stepped.
  StepSeconds(1.0f);
  EXPECT_EQ(garageLoads, 1);
}

TEST_F(TruckMenuTest, ListsShorterThanTheLevelsAreNamed) {
  LevelSelect& list = Create("List").AddComponent<LevelSelect>();
  list.Locks.resize(10);
  list.star1Level.resize(10);
  list.star2Level.resize(9);
  list.star3Level.resize(10);
  list.bestTime.resize(8);
  // Only the short lists are reported, in a fixed order with star2Level before bestTime. Entries
  // beyond the level count are no problem, so asking for 8 levels reports nothing.
  EXPECT_EQ(list.ListProblems(10),
            (std::vector<std::string>{"the level list's star2Level has 9 entries for 10 levels",
                                      "the level list's bestTime has 8 entries for 10 levels"}));
  EXPECT_TRUE(list.ListProblems(8).empty());
}

}  // namespace
}  // namespace parking_tests
