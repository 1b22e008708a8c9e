/*
 * Builds what the parking scene shows over the driving controls: the driving labels, the result
 * panels, and the pause menu with its level list, dialog and loading panel. Small helpers make
 * lines, stars and rows of buttons, and the panels are put together from them on numbered layers.
 * Buttons act through handles, so a tap after its target is gone does nothing. Handles to the
 * parts that change during play are collected in the returned struct, from which the level
 * managers are wired. The loading panel has to be built before the level list, and the list before
 * the menus that open it.
 */
#include "scenes/drift_hud.hpp"

#include <fmt/format.h>

#include "game/parking_level_select.hpp"
#include "game/parking_pause_menu.hpp"
#include "game/parking_scene_triggers.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/back_handler.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "scenes/hud_pictures.hpp"
#include "scenes/ui_parts.hpp"
#include "ui/navigation.hpp"

namespace busdrive::scenes {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// A higher layer is drawn over a lower one, and the order follows how panels open each other: the
// list (31) opens from the pause panel (30) or a result (20), and its dialog (32) opens from the
// list. Keep this order when changing a number, or a panel opens behind the one that called it.
constexpr int kResultLayer = 20;
constexpr int kPauseLayer = 30;
constexpr int kListLayer = 31;
constexpr int kDialogLayer = 32;
constexpr int kFadeLayer = 40;
// Wide enough for the longest row of buttons: four of 300 with three gaps of 20 take 1260 of the
// 1400.
constexpr Vector2 kResultSize{1400.0f, 760.0f};
constexpr Vector2 kMenuButton{300.0f, 90.0f};
// A level's button: its name (two lines at most), number, stars and best time.
constexpr Vector2 kLevelButton{280.0f, 250.0f};
constexpr float kLevelLineWidth = 264.0f;
constexpr int kListColumns = 5;
const engine::Color kLockColor{0.1f, 0.1f, 0.12f, 0.85f};
const engine::Color kLockPlateColor{0.1f, 0.1f, 0.12f, 1.0f};
constexpr float kFadeSeconds = 2.0f;

engine::Text& Line(engine::Scene& scene, RectTransform& parent, std::string name, Vector2 anchor,
                   Vector2 position, Vector2 size, std::string text, int fontSize) {
  return Write(Box(scene, std::move(name), parent, anchor, position, size), std::move(text),
               fontSize);
}

// The initialisers draw both pictures when the struct is made, so one instance is passed around
// and its sprites are shared by all stars.
struct StarPictures {
  std::shared_ptr<engine::Sprite> filled = FilledStarSprite();
  std::shared_ptr<engine::Sprite> empty = EmptyStarSprite();
};

// The picture ignores touches, so that a star on a level's button does not take the tap meant for
// the button.
void Picture(RectTransform& rect, const std::shared_ptr<engine::Sprite>& sprite) {
  engine::Image& picture = Paint(rect, engine::Color::white());
  picture.SetSprite(sprite);
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
}

/// A gold star, hidden until earned, over the grey outline of its place.
GameObject& Star(engine::Scene& scene, RectTransform& parent, std::string name, Vector2 position,
                 float size, const StarPictures& pictures) {
  // The outline comes first, so that the gold star lies over it, and because `name` is moved away
  // by the next box. Only the gold star is returned; the outline stays visible as the empty place.
  Picture(Box(scene, name + " Outline", parent, {0.5f, 1.0f}, position, {size, size}),
          pictures.empty);
  RectTransform& star = Box(scene, std::move(name), parent, {0.5f, 1.0f}, position, {size, size});
  Picture(star, pictures.filled);
  return Hidden(star);
}

/// Moves a line of a level's button (its "Label") to `top` below the button's top.
void PlaceLine(engine::Transform& line, float top, float height) {
  auto* rect = line.gameObject().GetComponent<RectTransform>();
  rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetAnchoredPosition({0.0f, top});
  rect->SetSizeDelta({kLevelLineWidth, height});
}

/// A panel's row of buttons along its bottom, left to right.
void Buttons(engine::Scene& scene, RectTransform& panel,
             const std::vector<std::pair<std::string, std::function<void()>>>& buttons) {
  // The first button is placed so that the row is centred. Four buttons with a step of 320 start
  // at -480 and go on at -160, 160 and 480; a single one lands on 0.
  const float step = kMenuButton.x + 20.0f;
  float x = -(static_cast<float>(buttons.size()) - 1.0f) * step * 0.5f;
  for (const auto& [label, action] : buttons) {
    AddButton(scene, panel, label, {0.5f, 0.0f}, {x, 40.0f}, action, {kMenuButton.x, 80.0f});
    x += step;
  }
}

// `T` is deduced from both the handle and the method, so the two must name the same class. A
// method inherited from a base would have the base's type and not match.
template <class T>
std::function<void()> On(engine::Ref<T> target, void (T::*action)()) {
  return [target, action] {
    if (T* live = target.get()) (live->*action)();
  };
}

std::function<void()> Open(engine::Ref<GameObject> panel) {
  return [panel] {
    if (GameObject* live = panel.get()) live->SetActive(true);
  };
}

std::function<void()> Close(engine::Ref<GameObject> panel) {
  return [panel] {
    if (GameObject* live = panel.get()) live->SetActive(false);
  };
}

// Builds the panels seen while driving and keeps handles to their texts in `hud`. The collision
// count and the stopwatch are visible from the start; the clock, the count-down and the bay
// volumes stay hidden until something shows them. The texts given here are placeholders. The
// panels ignore touches.
void BuildDrivingLabels(engine::Scene& scene, RectTransform& screen, ParkingHud& hud) {
  RectTransform& collisions =
      Box(scene, "Collisions", screen, {0.0f, 1.0f}, {40.0f, -40.0f}, {260.0f, 110.0f});
  Paint(collisions, kPanelColor).SetRaycastTarget(false);
  Line(scene, collisions, "Caption", {0.5f, 1.0f}, {0.0f, -5.0f}, {260.0f, 40.0f}, "Collisions",
       kSmallestFontSize);
  hud.collisionCountText =
      Line(scene, collisions, "Count", {0.5f, 0.0f}, {0.0f, 5.0f}, {260.0f, 60.0f}, "0", 48);

  RectTransform& clock =
      Box(scene, "Time Down", screen, {0.5f, 1.0f}, {0.0f, -40.0f}, {260.0f, 90.0f});
  Paint(clock, kPanelColor).SetRaycastTarget(false);
  hud.clockText = Write(Cover(scene, "Clock", clock), "00:00", 52);
  hud.timeDownMenu = Hidden(clock);

  RectTransform& countDown =
      Box(scene, "Timer Count", screen, {0.5f, 0.5f}, {0.0f, 160.0f}, {200.0f, 200.0f});
  Paint(countDown, kPanelColor).SetRaycastTarget(false);
  hud.countDownText = Write(Cover(scene, "Count Down", countDown), "3", 120);
  hud.timerCount = Hidden(countDown);

  RectTransform& volumes =
      Box(scene, kBayVolumesName, screen, {0.0f, 1.0f}, {40.0f, -170.0f}, {700.0f, 170.0f});
  Paint(volumes, kPanelColor).SetRaycastTarget(false);
  // Three lines such as "Front left: yes   Front right: yes".
  hud.volumesText = Write(Cover(scene, "Volumes", volumes), "", kSmallestFontSize);
  hud.volumesPanel = Hidden(volumes);

  // On a panel of its own: white on the sky is too faint to read.
  RectTransform& stopwatch =
      Box(scene, "Stopwatch", screen, {1.0f, 1.0f}, {-220.0f, -40.0f}, {300.0f, 70.0f});
  Paint(stopwatch, kPanelColor).SetRaycastTarget(false);
  // The stopwatch gets its label right here, so nothing of it needs a place in `hud`.
  stopwatch.gameObject().AddComponent<Timer>().timerLabel =
      Write(Cover(scene, "Time", stopwatch), "00 : 00 : 00", 32);
}

/// The result screens: dialogs over a backdrop that covers the driving controls.
void BuildResults(engine::Scene& scene, RectTransform& screen, ParkingHud& hud, bool lastLevel,
                  const std::function<void()>& openList, const StarPictures& stars) {
  // The dialog must bring a child named "Backdrop": the lookup below uses its result unchecked.
  RectTransform& finish = DialogOnLayer(scene, kFinishMenuName, screen, kResultSize, kResultLayer);
  // The overlay shown with the finish menu is the menu's own backdrop.
  hud.pauseOverlay = finish.transform().Find("Backdrop")->gameObject();
  Line(scene, finish, "Title", {0.5f, 1.0f}, {0.0f, -30.0f}, {800.0f, 90.0f}, "Parked!", 72);
  hud.star1 = Star(scene, finish, "Star 1", {-160.0f, -150.0f}, 110.0f, stars);
  hud.star2 = Star(scene, finish, "Star 2", {0.0f, -150.0f}, 110.0f, stars);
  hud.star3 = Star(scene, finish, "Star 3", {160.0f, -150.0f}, 110.0f, stars);
  hud.finishScoreText = Line(scene, finish, "Coins", {0.5f, 1.0f}, {0.0f, -300.0f}, {800.0f, 60.0f},
                             "Awarded Coins : 0", 40);
  hud.bestTime = Line(scene, finish, "Best Time", {0.5f, 1.0f}, {0.0f, -370.0f}, {800.0f, 60.0f},
                      "Best Time : 00:00", 40);
  hud.currentTime = Line(scene, finish, "Current Time", {0.5f, 1.0f}, {0.0f, -440.0f},
                         {800.0f, 60.0f}, "CurrentTime : 00:00", 40);
  auto& navigation = finish.gameObject().AddComponent<Korvane::UI::Success>();
  const engine::Ref<Korvane::UI::Success> go(navigation);
  // The primary action on the right.
  std::vector<std::pair<std::string, std::function<void()>>> buttons{
      {"Exit", On(go, &Korvane::UI::Success::Exit)},
      {"Levels", openList},
      {"Retry", On(go, &Korvane::UI::Success::Retry)}};
  // The row centres itself on the number of buttons, so three stand at -320, 0 and 320, and the
  // fourth moves them to -480, -160 and 160.
  if (!lastLevel) buttons.emplace_back("Next Level", On(go, &Korvane::UI::Success::Continue));
  Buttons(scene, finish, buttons);
  hud.finishMenu = finish.gameObject();

  RectTransform& failed = DialogOnLayer(scene, kFailedMenuName, screen, kResultSize, kResultLayer);
  Line(scene, failed, "Title", {0.5f, 1.0f}, {0.0f, -60.0f}, {800.0f, 90.0f}, "Level Failed", 72);
  auto& again = failed.gameObject().AddComponent<Korvane::UI::Success>();
  const engine::Ref<Korvane::UI::Success> retry(again);
  Buttons(scene, failed,
          {{"Exit", On(retry, &Korvane::UI::Success::Exit)},
           {"Levels", openList},
           {"Retry", On(retry, &Korvane::UI::Success::Retry)}});
  hud.failedMenu = failed.gameObject();
}

/// The level list with its buttons, dialog and loading panel, under the pause menu's root.
LevelSelect& BuildLevelList(engine::Scene& scene, RectTransform& root,
                            const std::vector<std::string>& levelNames, GameObject& loading,
                            const StarPictures& stars) {
  // Rounds up, so a partly filled row counts: 7 names give (7 + 4) / 5 = 2 rows, 5 names give 1
  // and none gives 0. Two rows make a panel 1610 wide and 2 * 280 + 260 = 820 high.
  const int rows = (static_cast<int>(levelNames.size()) + kListColumns - 1) / kListColumns;
  const Vector2 size{kListColumns * (kLevelButton.x + 30.0f) + 60.0f,
                     static_cast<float>(rows) * (kLevelButton.y + 30.0f) + 260.0f};
  RectTransform& panel = DialogOnLayer(scene, kLevelListName, root, size, kListLayer);
  Line(scene, panel, "Title", {0.5f, 1.0f}, {0.0f, -20.0f}, {size.x, 80.0f}, "Levels", 60);
  auto& list = panel.gameObject().AddComponent<LevelSelect>();
  const engine::Ref<LevelSelect> to(list);

  RectTransform& dialog =
      DialogOnLayer(scene, kSelectDialogName, root, {700.0f, 360.0f}, kDialogLayer);
  Line(scene, dialog, "Question", {0.5f, 1.0f}, {0.0f, -40.0f}, {700.0f, 120.0f},
       "Play this level?", 52);
  // "Play" passes no level, so it relies on the `SelectLevel` call that a level's button made
  // before.
  Buttons(scene, dialog,
          {{"Cancel", Close(dialog.gameObject())}, {"Play", On(to, &LevelSelect::SelectLevelNow)}});
  list.selectDialog = dialog.gameObject();
  list.loading = loading;
  list.currentMenu = panel.gameObject();

  for (std::size_t i = 0; i < levelNames.size(); ++i) {
    const int column = static_cast<int>(i) % kListColumns;
    const int row = static_cast<int>(i) / kListColumns;
    // The seventh level (i = 6) falls in column 1 of row 1, at x = 40 + 310 = 350 and y = -120 -
    // 280 = -400.
    const Vector2 at{40.0f + static_cast<float>(column) * (kLevelButton.x + 30.0f),
                     -120.0f - static_cast<float>(row) * (kLevelButton.y + 30.0f)};
    // Ids count from 0 while the labels count from 1: the button "Level 3" selects id 2.
    const int id = static_cast<int>(i);
    engine::Button& button = AddButton(
        scene, panel, fmt::format("Level {}", i + 1), {0.0f, 1.0f}, at,
        [to, id] {
          if (LevelSelect* live = to.get()) live->SelectLevel(id);
        },
        kLevelButton);
    RectTransform& face = *button.gameObject().GetComponent<RectTransform>();
    // Top to bottom: the name, the number ("Level 3"), the stars, the best time.
    Line(scene, face, "Name", {0.5f, 1.0f}, {0.0f, -6.0f}, {kLevelLineWidth, 72.0f}, levelNames[i],
         kSmallestFontSize);
    // The button's own label moves below the name, which ends 6 + 72 = 78 from the top. It ends at
    // 132, just above the stars at 142.
    PlaceLine(*face.transform().Find("Label"), -82.0f, 50.0f);
    // The lists of stars, best times and locks run in parallel: entry i of each belongs to level
    // i. Each pass must therefore add exactly one entry to every list.
    list.star1Level.emplace_back(Star(scene, face, "Star 1", {-60.0f, -142.0f}, 48.0f, stars));
    list.star2Level.emplace_back(Star(scene, face, "Star 2", {0.0f, -142.0f}, 48.0f, stars));
    list.star3Level.emplace_back(Star(scene, face, "Star 3", {60.0f, -142.0f}, 48.0f, stars));
    list.bestTime.emplace_back(Line(scene, face, "Best Time", {0.5f, 0.0f}, {0.0f, 6.0f},
                                    {kLevelLineWidth, 40.0f}, "00:00", kSmallestFontSize));
    // The badge dims the whole face and says so on a plate over the stars' places.
    RectTransform& lock = Cover(scene, "Lock", face);
    // The badge ignores touches, so a tap on a locked level still reaches the button and
    // `SelectLevel`. Badges start visible, unlike the gold stars. It is made after the other parts
    // of the face so that it covers them.
    Paint(lock, kLockColor).SetRaycastTarget(false);
    RectTransform& plate =
        Box(scene, "Plate", lock, {0.5f, 1.0f}, {0.0f, -136.0f}, {220.0f, 60.0f});
    Paint(plate, kLockPlateColor).SetRaycastTarget(false);
    Write(Cover(scene, "Label", plate), "Locked", 36).SetRaycastTarget(false);
    list.Locks.emplace_back(lock.gameObject());
  }
  Buttons(scene, panel, {{"Back", Close(panel.gameObject())}});
  return list;
}

}  // namespace

// Fills the struct in order of need: the pause menu's root first, then the loading panel and the
// list below it, then the pause panel and the results, which share one action to open the list.
// The results hang on `screen`, not on the pause menu's root.
ParkingHud BuildParkingHud(engine::Scene& scene, RectTransform& screen, RectTransform& controls,
                           const std::vector<std::string>& levelNames, bool lastLevel) {
  ParkingHud hud;
  hud.controls = controls.gameObject();
  BuildDrivingLabels(scene, screen, hud);

  // The pause menu's root holds every panel that may choose a level.
  RectTransform& root = Cover(scene, "Pause Menu Root", screen);
  // The menu sits on the root, which stays active; the panels below it are what is shown and
  // hidden.
  auto& menu = root.gameObject().AddComponent<PauseMen>();
  // The menu answers Escape itself: the host does not quit as well.
  root.gameObject().AddComponent<engine::BackHandler>();
  const engine::Ref<PauseMen> pause(menu);
  menu.fadeTime = kFadeSeconds;
  menu.mobileControlls = controls.gameObject();

  RectTransform& loading = DialogOnLayer(scene, "Loading", root, {700.0f, 200.0f}, kFadeLayer);
  menu.LoadingText = Write(Cover(scene, "Loading Text", loading), "Please Wait...", 52);
  const StarPictures stars;
  LevelSelect& list = BuildLevelList(scene, root, levelNames, loading.gameObject(), stars);
  hud.levelList = list;
  const std::function<void()> openList = Open(list.gameObject());

  // A dialog over the driving controls: they take no touches while it is open.
  RectTransform& panel = DialogOnLayer(scene, kPauseMenuName, root, {1400.0f, 420.0f}, kPauseLayer);
  Line(scene, panel, "Title", {0.5f, 1.0f}, {0.0f, -40.0f}, {1000.0f, 90.0f}, "Paused", 72);
  Buttons(scene, panel,
          {{"Exit", On(pause, &PauseMen::Exit)},
           {"Levels", openList},
           {"Retry", On(pause, &PauseMen::Retry)},
           {"Resume", On(pause, &PauseMen::Resume)}});
  menu.PauseMenu = panel.gameObject();

  RectTransform& fade = Cover(scene, "Start Fade", root);
  Paint(fade, {0.0f, 0.0f, 0.0f, 0.6f}).SetRaycastTarget(false);
  Write(Cover(scene, "Label", fade), "Get ready", 64).SetRaycastTarget(false);
  // The fade gets a canvas of its own, so that its sorting order counts apart from the HUD's and
  // puts it over the pause panels. It ignores touches, so it darkens the controls without blocking
  // them.
  auto& fadeLayer = fade.gameObject().AddComponent<engine::Canvas>();
  fadeLayer.SetOverrideSorting(true);
  fadeLayer.SetSortingOrder(kFadeLayer);
  menu.startFade = Hidden(fade);

  // Stands beside the "Collisions" panel, which starts at 40 and is 260 wide, and so leaves a gap
  // of 20.
  AddButton(scene, screen, "Pause", {0.0f, 1.0f}, {320.0f, -40.0f}, On(pause, &PauseMen::Pause),
            {150.0f, 110.0f});
  BuildResults(scene, screen, hud, lastLevel, openList, stars);
  return hud;
}

}  // namespace busdrive::scenes
