#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

/// The level list of the truck parking scene, inside its pause menu: when it
/// starts it hides the lock badges of the unlocked levels ("TruckLevelNum")
/// and shows each level's stars ("Star" + i) and best time as "MM:SS". It
/// writes only the chosen level ("TruckLevelID") and reloads the scene.
/// `bestTime` decides how many levels are listed; a shorter list of badges
/// or stars leaves the missing entries out (see ListProblems).
class LevelSelect : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> Locks;
  /// Unlocked levels, read when the list starts.
  int temp = 0;
  engine::Ref<engine::GameObject> currentMenu;
  engine::Ref<engine::GameObject> nextMenu;
  std::vector<engine::Ref<engine::GameObject>> star1Level;
  std::vector<engine::Ref<engine::GameObject>> star2Level;
  std::vector<engine::Ref<engine::GameObject>> star3Level;
  std::vector<engine::Ref<engine::Text>> bestTime;
  engine::Ref<engine::GameObject> selectDialog;
  engine::Ref<engine::GameObject> loading;
  int tempID = 0;

  /// An unlocked level opens the confirmation dialog; a locked one does nothing.
  void SelectLevel(int id);
  /// Plays the chosen level: loading shown, the game resumed through the
  /// PauseMen above, "TruckLevelID" stored, the scene loaded again.
  void SelectLevelNow();

  /// What keeps the list from serving `levelCount` levels: each list with
  /// fewer entries than that, one line each; empty when none.
  [[nodiscard]] std::vector<std::string> ListProblems(int levelCount) const;

  void Start() override;
};
