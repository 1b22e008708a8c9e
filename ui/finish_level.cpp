/*
 * Fills in a result screen from the game controller's mode, state and selected level. OnEnable and
 * Start both run UpdateUI, which sets the buttons and then leaves the wording to UpdateText. A
 * second component compares stored progress with the number of levels and may turn off the button
 * beside it.
 */
#include "ui/finish_level.hpp"

#include <fmt/format.h>

#include <string>

#include "game/game_controller.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "save/pref_keys.hpp"

namespace Korvane::UI {

using Game::GameController;

void FinishLevel::OnEnable() { UpdateUI(); }

void FinishLevel::Start() { UpdateUI(); }

void FinishLevel::UpdateUI() {
  GameController* controller = GameController::Instance();
  if (controller == nullptr) {
    engine::Debug::LogError("FinishLevel: no game controller in the scene");
    return;
  }
  const bool numbered = controller->Mode() == GameController::GameMode::Levels;
  // Outside Levels mode this button stays visible and merely stops responding, whereas the endless
  // button is hidden as a whole.
  if (nextLevelButton) nextLevelButton->SetInteractable(numbered);
  if (goInifinityButton) goInifinityButton->gameObject().SetActive(!numbered);
  UpdateText();
}

// Relies on UpdateUI having returned already when there is no controller, so it must not be called
// ahead of that check.
void FinishLevel::UpdateText() {
  GameController* controller = GameController::Instance();
  if (!levelNumText || !controller->selectedLevel) {
    engine::Debug::LogError("FinishLevel: needs its title text and a selected level");
    return;
  }
  const bool finished = controller->State() == GameController::GameState::Finished;
  // Levels of another type get a title without a number, and their button reads as closing instead
  // of trying again.
  if (controller->selectedLevel->type != Game::LevelType::Default) {
    levelNumText->SetText(finished ? "You've Done!" : "You Failed!");
    if (retryButtonText) retryButtonText->SetText("Close");
    return;
  }
  // ActiveLevelNum counts from zero, so 0 reads "Level 1". A state other than Finished counts as
  // failed.
  levelNumText->SetText(fmt::format("Level {0} {1}", controller->ActiveLevelNum + 1,
                                    finished ? "Completed!" : "Failed!"));
  if (retryButtonText) retryButtonText->SetText("Try Again");
}

void DisableButtonWhenLevelsComplete::OnEnable() {
  GameController* controller = GameController::Instance();
  auto* button = gameObject().GetComponent<engine::Button>();
  if (controller == nullptr || button == nullptr) return;
  // With 10 levels, a stored 9 gives 10 and turns the button off, while 8 gives 9 and leaves it
  // alone.
  const int reached =
      engine::PlayerPrefs::GetInt(std::string(Korvane::Utils::PrefKeys::TruckLevelID)) + 1;
  if (reached >= static_cast<int>(controller->levels.size())) button->SetInteractable(false);
}

}  // namespace Korvane::UI
