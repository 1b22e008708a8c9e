#pragma once

#include <string>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class LevelSelect;
class PauseMen;

namespace busdrive::scenes {

/// The names of the parking HUD's parts, for tests and the demo.
inline constexpr const char* kFinishMenuName = "Finish Menu";
inline constexpr const char* kFailedMenuName = "Failed Menu";
inline constexpr const char* kPauseMenuName = "Pause Menu";
inline constexpr const char* kLevelListName = "LevelSelect";
inline constexpr const char* kSelectDialogName = "Select Dialog";
inline constexpr const char* kBayVolumesName = "Bay Volumes";

/// What the levels' managers show, on the HUD of the parking scene.
struct ParkingHud {
  engine::Ref<engine::GameObject> controls;
  engine::Ref<engine::GameObject> finishMenu;
  engine::Ref<engine::GameObject> failedMenu;
  engine::Ref<engine::GameObject> pauseOverlay;
  engine::Ref<engine::GameObject> timerCount;
  engine::Ref<engine::Text> countDownText;
  engine::Ref<engine::Text> collisionCountText;
  engine::Ref<engine::Text> finishScoreText;
  engine::Ref<engine::GameObject> star1;
  engine::Ref<engine::GameObject> star2;
  engine::Ref<engine::GameObject> star3;
  engine::Ref<engine::GameObject> timeDownMenu;
  engine::Ref<engine::Text> bestTime;
  engine::Ref<engine::Text> currentTime;
  engine::Ref<engine::Text> clockText;
  engine::Ref<engine::GameObject> volumesPanel;
  engine::Ref<engine::Text> volumesText;
  engine::Ref<LevelSelect> levelList;
};

/// Builds, on the drift HUD `screen` with its driving `controls`: the
/// collision counter "Collisions", the count-down panel "Timer Count", the
/// clock panel "Time Down", the bay volumes panel, the stopwatch, the
/// "Pause" button; the hidden result panels "Finish Menu" (three stars, the
/// coins and time lines, "Exit", "Levels", "Retry" and "Next Level" unless
/// `lastLevel`) and "Failed Menu" ("Exit", "Levels", "Retry"); and the pause
/// menu (`PauseMen`) holding its panel ("Exit", "Levels", "Retry", "Resume"),
/// the level list "LevelSelect" with one button per name of `levelNames`
/// (lock badge, three stars, best time), its confirmation dialog and the
/// loading panel, and the start fade. Each panel but the start fade is a
/// dialog over a backdrop that covers the driving controls, its primary
/// action on the right; the finish menu's backdrop is the overlay the level
/// shows with it.
ParkingHud BuildParkingHud(engine::Scene& scene, engine::RectTransform& screen,
                           engine::RectTransform& controls,
                           const std::vector<std::string>& levelNames, bool lastLevel);

}  // namespace busdrive::scenes
