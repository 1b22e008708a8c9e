#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class Dropdown;
class GameObject;
class Image;
class InputField;
class Sprite;
class Text;
class Texture2D;
}  // namespace engine

namespace Korvane::UI {

/// A sprite of the whole texture, pivot at its lower left corner, 100 pixels a unit.
[[nodiscard]] std::shared_ptr<engine::Sprite> WholePicture(
    std::shared_ptr<engine::Texture2D> texture);

/// Show, hide or flip an object: the form's and the phone menu's small actions.
void SetTrue(engine::GameObject* target);
void SetFalse(engine::GameObject* target);
void ToggleObject(engine::GameObject* target);

/// The profile form: name, age, favourite truck and avatar. Once it has been
/// sent or skipped ("StartMenu" 3), later starts of its scene go straight on
/// to the garage.
class Submit : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Loading;
  /// The images that show the avatar; the first is the main one.
  std::vector<engine::Ref<engine::Image>> avatarImage;
  /// The built-in avatars, by "AvatarID" (0 is the player's own picture).
  std::vector<std::shared_ptr<engine::Sprite>> avatars;
  engine::Ref<engine::InputField> nameInput;
  engine::Ref<engine::InputField> ageInput;
  engine::Ref<engine::Dropdown> truckInput;
  engine::Ref<engine::Text> statusTXT;
  std::string garageSceneName = "Garage";
  /// Whose first picture is the player's own avatar; `pictures/avatar` in
  /// the save folder unless set.
  std::string avatarPath;
  engine::Ref<engine::GameObject> skipButton;

  /// Stores the form and goes on to the garage when the name is given and
  /// the age is a whole number other than 0; otherwise says what is missing
  /// and stores nothing.
  void SubmitPlayer();
  void SelectAvatar(int index);
  /// Marks the form done, shows the loading indicator and loads `name` in the background.
  void LoadLevel(const std::string& name);
  void Exit();
  void OpenURL(const std::string& val);

  void Start() override;

 private:
  engine::Routine StartCR();
  void ShowAvatar(std::size_t image, int index);
};

}  // namespace Korvane::UI
