/*
 * Takes a player from the first start to the garage: the fixture loads the real form next to a
 * bare garage scene, sends the form and reads which scene is active afterwards. The tests also
 * follow the stored preferences and the scene that a later start would open.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/play_command.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/input_field.hpp"
#include "scenes/profile_scene.hpp"
#include "tests/support/test_world.hpp"
#include "ui/profile_form.hpp"

namespace {

using Korvane::UI::Submit;

/// The real profile form, and a garage to go on to.
class ProfileSceneTest : public testing_support::TestWorld {
 protected:
  ProfileSceneTest() {
    busdrive::scenes::RegisterProfileScene(engine);
    // One object is enough, since the tests read only the name of this scene.
    engine.RegisterScene("Garage", [](engine::Scene& scene) { scene.CreateGameObject("Stand"); });
    engine.LoadScene(busdrive::scenes::kProfileSceneName);
    Step(3);
  }
  // Looked up anew on each call and dereferenced unchecked, so it may be called only while the
  // profile scene is loaded.
  Submit& Form() { return *engine.FindObjectOfType<Submit>(); }
  std::string SceneAfterSend() {
    Form().SubmitPlayer();
    Step(10);  // the garage loads in the background
    return engine.activeScene().name();
  }
};

TEST_F(ProfileSceneTest, AFirstStartShowsTheFormWithTheCataloguesTrucksAndNoSkip) {
  Submit& form = Form();
  EXPECT_EQ(form.nameInput->text(), "");
  EXPECT_EQ(form.ageInput->text(), "0");
  EXPECT_EQ(form.truckInput->options().size(), 4u);
  EXPECT_FALSE(form.skipButton->activeSelf());
  EXPECT_EQ(form.avatars.size(), 4u) << "the own picture's place and three built-in ones";
}

TEST_F(ProfileSceneTest, AnIncompleteFormStaysAndASentOneLeadsToTheGarageForGood) {
  // Sent as it opened, with no name and an age of 0: the form stays and shows its status text.
  EXPECT_EQ(SceneAfterSend(), busdrive::scenes::kProfileSceneName);
  EXPECT_TRUE(Form().statusTXT->gameObject().activeSelf());
  EXPECT_EQ(busdrive::StartScene(), busdrive::scenes::kProfileSceneName);

  Form().nameInput->SetText("Ayla");
  Form().ageInput->SetText("34");
  // The list index itself is what ends up under PlayerTruck.
  Form().truckInput->SetValue(2);
  EXPECT_EQ(SceneAfterSend(), "Garage");
  EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerName"), "Ayla");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PlayerTruck"), 2);
  EXPECT_EQ(busdrive::StartScene(), "Giris") << "later starts open the main menu";
}

}  // namespace
