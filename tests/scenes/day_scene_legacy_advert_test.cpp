/*
 * Tests the older advert button of the failure screen and the manager behind it in the real scene.
 * One test follows a press through the advert to the payment and compares two separate coin
 * balances; the other loads the scene twice in one engine and expects the first manager to live on
 * alone.
 */
#include <gtest/gtest.h>

#include "economy/legacy_advert_manager.hpp"
#include "platform/ads/ad_network.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/player_prefs_util.hpp"
#include "tests/scenes/day_scene_fixture.hpp"
#include "ui/ui_controller.hpp"

namespace scene_tests {
namespace {

class DaySceneLegacyAdvertTest : public DaySceneTest {
 protected:
  // Steps whole frames, rounded to the nearest count.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine().Tick(kFrame);
  }
};

TEST_F(DaySceneLegacyAdvertTest, TheFailureScreensAdvertPaysFiveHundredIntoTheGarageWalletOnly) {
  ASSERT_NO_FATAL_FAILURE(Load());
  // A known balance in the garage wallet, different from zero, so the payment must add to it and
  // not replace it.
  engine::PlayerPrefs::SetInt("Coins", 40);
  const int busWallet = Korvane::Utils::PlayerPrefsUtil::Coins();
  Run(2.0f);  // the adverts load
  Korvane::UI::UIController::Instance()->ShowFinishFailed(true);
  engine().Tick(kFrame);
  engine::GameObject* button = engine().Find("+500 $ garage (advert) Button");
  ASSERT_NE(button, nullptr);
  Tap(*button->GetComponent<engine::RectTransform>());
  ASSERT_NE(engine::AdNetwork::Current().onScreen(), nullptr) << "the advert plays";
  Tap(*button->GetComponent<engine::RectTransform>());  // a second press while it plays
  // Half a second longer than the advert itself, so the reward has been handed out before the
  // balances are read.
  Run(engine::AdNetwork::Current().settings().advertSeconds + 0.5f);

  // 40 plus a single 500. If the second press had paid too, this would be 1040.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 540);
  EXPECT_EQ(Korvane::Utils::PlayerPrefsUtil::Coins(), busWallet) << "the bus wallet is not paid";
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneLegacyAdvertTest, AReloadedSceneKeepsTheFirstManager) {
  ASSERT_NO_FATAL_FAILURE(Load());
  LegacyAdvertManager* first = LegacyAdvertManager::Instance();
  ASSERT_NE(first, nullptr);
  ASSERT_NO_FATAL_FAILURE(Load(2));
  EXPECT_EQ(LegacyAdvertManager::Instance(), first);
  EXPECT_EQ(engine().FindObjectsOfType<LegacyAdvertManager>().size(), 1u);
}

}  // namespace
}  // namespace scene_tests
