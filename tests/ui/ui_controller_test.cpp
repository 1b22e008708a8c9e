/*
 * Tests the UI hub of a level: its panel switches, texts, info box messages, and fuel and damage
 * gauges. The tests work at three stages of the scene: built but not started, started with
 * boarding still to come, and boarded with the level running. The stage matters, because starting
 * hides some panels and the gauges follow the bus only while a level runs. The tests act on the
 * hub or the bus, step frames where the hub needs them, and read the scene's elements back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/physics/rigidbody.hpp"
#include "tests/support/bus_level_fixture.hpp"

namespace {

using namespace testing_support;

class UIControllerTest : public BusLevelTest {};

TEST_F(UIControllerTest, StartHidesTheResultAndCountDownPanels) {
  BuildScene();
  // Without the level flow, so no count-down shows its panel again.
  engine::DestroyImmediate(controller().gameObject());
  // The first frame starts the hub, which hides the result and count-down panels.
  Step();
  EXPECT_FALSE(Shown(hub().finishFailed));
  EXPECT_FALSE(Shown(hub().finishSuccess));
  EXPECT_FALSE(Shown(hub().timerCount));
  EXPECT_FALSE(Shown(hub().timeDown));
  EXPECT_TRUE(Shown(hub().pauseOverlay));  // left as the scene made it
  EXPECT_TRUE(Shown(hub().buyGas));
}

using Switch = void (UIController::*)(bool);
using Panel = engine::Ref<engine::GameObject> UIController::*;
// Pairs a switch with the field it controls, as member pointers, so one test body can serve all
// panels.
struct PanelCase {
  const char* name;
  Switch show;
  Panel panel;
};

// The table supplies the test cases and also the other panels each case must leave alone. A new
// panel needs a row here to be covered in both ways.
const PanelCase kPanels[] = {
    {"PauseOverlay", &UIController::ShowPauseOverlay, &UIController::pauseOverlay},
    {"FinishSuccess", &UIController::ShowFinishSuccess, &UIController::finishSuccess},
    {"Star1", &UIController::ShowFinishSuccess1Star, &UIController::finishSuccess1Star},
    {"Star2", &UIController::ShowFinishSuccess2Star, &UIController::finishSuccess2Star},
    {"Star3", &UIController::ShowFinishSuccess3Star, &UIController::finishSuccess3Star},
    {"FinishFailed", &UIController::ShowFinishFailed, &UIController::finishFailed},
    {"PlayLevel", &UIController::ShowPlayLevel, &UIController::playLevel},
    {"TimeDown", &UIController::ShowTimeDown, &UIController::timeDown},
    {"Timer", &UIController::ShowTimer, &UIController::timerCount},
    {"BuyGas", &UIController::ShowBuyGas, &UIController::buyGas},
    {"FuelIndicator", &UIController::ShowFuelIndicator, &UIController::fuelIndicatior},
    {"MinimapIndicator", &UIController::ShowMinimapIndicator, &UIController::minimapIndicatior},
};

class PanelSwitchTest : public UIControllerTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelSwitchTest, EachSwitchShowsAndHidesItsPanelOnly) {
  BuildScene();  // not started: every panel is shown
  UIController& ui = hub();
  // Bound to the object itself, so the panel can still be checked after the hub's field is reset
  // below.
  engine::GameObject& panel = *(ui.*GetParam().panel);
  (ui.*GetParam().show)(false);
  EXPECT_FALSE(panel.activeSelf());
  for (const PanelCase& other : kPanels) {
    if (other.panel == GetParam().panel) continue;
    EXPECT_TRUE(Shown(ui.*other.panel)) << other.name;
  }
  (ui.*GetParam().show)(true);
  EXPECT_TRUE(panel.activeSelf());

  (ui.*GetParam().panel).Reset();  // a scene may leave any panel out
  (ui.*GetParam().show)(false);
  // With the field empty the switch does nothing: the object keeps the state it had from the last
  // call.
  EXPECT_TRUE(panel.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelSwitchTest, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIControllerTest, TextSettersAndTheInfoBoxSkipMissingElements) {
  BuildScene();
  hub().SetTimerText("03:07");
  hub().SetCountDownText("2");
  EXPECT_EQ(TimerText(), "03:07");
  EXPECT_EQ(CountDownText(), "2");
  // Only the hub's references are emptied. The calls below must then return without touching a
  // missing element.
  hub().timerText.Reset();
  hub().countDownText.Reset();
  hub().SetTimerText("x");
  hub().SetCountDownText("x");
  hub().infoBox.Reset();
  hub().ShowInfoBox("x", true);
  // A message that could not be shown must not start the cool-down.
  EXPECT_FALSE(hub().infoBoxCoolDown);
}

/// The scene started, so messages and routines run; the level message of
/// boarding is not sent yet (boarding is 3 s away).
class InfoBoxTest : public UIControllerTest {
 protected:
  void SetUp() override {
    BuildScene();
    Step();
  }
};

TEST_F(InfoBoxTest, SecondMessageWithinTheCoolDownIsDropped) {
  hub().ShowInfoBox("first", true);
  EXPECT_EQ(InfoText(), "first");
  EXPECT_TRUE(hub().infoBox->gameObject().activeSelf());
  EXPECT_TRUE(Shown(hub().minimapIndicatior));
  // Two seconds in, the cool-down still runs. The second message is dropped whole: neither its
  // text nor its request to hide the indicator takes effect.
  StepSeconds(2.0f);
  hub().ShowInfoBox("second", false);
  EXPECT_EQ(InfoText(), "first");
  EXPECT_TRUE(Shown(hub().minimapIndicatior));

  StepSeconds(3.1f);  // the cool-down is over: indicator hidden, box left open
  EXPECT_FALSE(Shown(hub().minimapIndicatior));
  EXPECT_TRUE(hub().infoBox->gameObject().activeSelf());
  hub().ShowInfoBox("third", false);
  EXPECT_EQ(InfoText(), "third");
  EXPECT_FALSE(Shown(hub().minimapIndicatior));
}

TEST_F(InfoBoxTest, CoolDownWaitsWhileGameTimeStands) {
  hub().ShowInfoBox("first", true);
  engine::Time::SetTimeScale(0.0f);
  // Ten seconds of frames at time scale 0 add nothing to the cool-down, so the second message is
  // still dropped. After 5.1 seconds of running time it gets through.
  StepSeconds(10.0f);
  hub().ShowInfoBox("second", true);
  EXPECT_EQ(InfoText(), "first");
  engine::Time::SetTimeScale(1.0f);
  StepSeconds(5.1f);
  hub().ShowInfoBox("second", true);
  EXPECT_EQ(InfoText(), "second");
}

TEST_F(InfoBoxTest, NewestHubTakesTheMessagesAndTheEvents) {
  // This reference turns false once its object is destroyed, which is how the test sees that the
  // older hub is gone.
  engine::Ref<engine::GameObject> first = &hub().gameObject();
  engine::Ref<engine::Text> secondText;
  UIController* second = nullptr;
  engine.Build([&] {
    engine::GameObject& object = scene().CreateGameObject("SecondUI");
    second = &object.AddComponent<UIController>();
    engine::GameObject& box = scene().CreateGameObject("SecondBox", &object.transform());
    second->infoBox = &box.AddComponent<InfoBox>();
    secondText = &box.AddComponent<engine::Text>();
    second->infoBox->infoText = secondText;
  });
  EXPECT_FALSE(first);
  ASSERT_EQ(UIController::Instance(), second);
  // One listener means that the older hub gave up its subscription when the new one took over. Two
  // would have both hubs answer each state change.
  EXPECT_EQ(GameController::OnGameStateChanged.listenerCount(), 1u);
  UIController::Instance()->ShowInfoBox("hello", false);
  EXPECT_EQ(secondText->text(), "hello");

  // With the last hub gone, the instance must read as null and no listener may stay behind. The
  // pointer to the second hub must not be used after this.
  engine::DestroyImmediate(second->gameObject());
  EXPECT_EQ(UIController::Instance(), nullptr);
  EXPECT_EQ(GameController::OnGameStateChanged.listenerCount(), 0u);
}

/// A level running: the hub watches the bus's tank and damage.
class GaugeTest : public UIControllerTest {
 protected:
  void SetUp() override {
    BuildScene();
    StartAndBoard();
    // Starting the scene leaves these two panels shown. Hiding them here means that a later test
    // finding them open knows the hub opened them.
    hub().buyGas->SetActive(false);
    hub().pauseOverlay->SetActive(false);
  }
  // The step gives the hub a frame in which to read the new tank level.
  void Fuel(float litres) {
    car().SetFuelTank(litres);
    Step();
  }
};

struct FuelCase {
  float litres;
  bool indicator;
};

class FuelGaugeTest : public GaugeTest, public ::testing::WithParamInterface<FuelCase> {};

// The limit is strict: 10 litres keeps the indicator off and 9.99 turns it on. The service panel
// stays closed even at 0.5 litres, as the tank is not yet empty.
TEST_P(FuelGaugeTest, LowFuelIndicatorBelowTenLitres) {
  Fuel(GetParam().litres);
  EXPECT_FLOAT_EQ(hub().fuelFilledImage->fillAmount(),
                  GetParam().litres / car().fuelTankCapacity());
  EXPECT_EQ(Shown(hub().fuelIndicatior), GetParam().indicator);
  EXPECT_FALSE(Shown(hub().buyGas));
}

INSTANTIATE_TEST_SUITE_P(Litres, FuelGaugeTest,
                         ::testing::Values(FuelCase{31.0f, false}, FuelCase{10.0f, false},
                                           FuelCase{9.99f, true}, FuelCase{0.5f, true}),
                         [](const auto& info) {
                           // "Litres9_99": a test name holds no point.
                           std::ostringstream name;
                           // A stream writes 31 as "31", where std::to_string would add six
                           // decimals.
                           name << "Litres" << info.param.litres;
                           std::string text = name.str();
                           std::replace(text.begin(), text.end(), '.', '_');
                           return text;
                         });

TEST_F(GaugeTest, EmptyTankOpensTheServicePanelEveryFrame) {
  Fuel(0.0f);
  EXPECT_TRUE(Shown(hub().buyGas));
  EXPECT_TRUE(Shown(hub().pauseOverlay));
  // The hub checks the tank each frame rather than once on running dry, so closing the panel
  // without refuelling lasts only until the next step.
  hub().buyGas->SetActive(false);  // closed while still empty
  Step();
  EXPECT_TRUE(Shown(hub().buyGas));
}

TEST_F(GaugeTest, GaugesFreezeOnceTheLevelIsOver) {
  Fuel(30.0f);
  controller().SetState(GameState::Failed);
  // Drained after the failure: the gauge must keep the 30 litres it last showed and the service
  // panel must stay closed, as the hub has let go of the vehicle.
  Fuel(0.0f);
  EXPECT_FLOAT_EQ(hub().fuelFilledImage->fillAmount(), 30.0f / car().fuelTankCapacity());
  EXPECT_FALSE(Shown(hub().buyGas));
  EXPECT_FALSE(hub().activePlayerVehicle);
}

TEST_F(GaugeTest, DamageGaugeShowsHalfUntilRepaired) {
  // An arbitrary fill that the hub would not set itself, so any write to the gauge shows.
  hub().damageFilledImage->SetFillAmount(0.9f);
  Step();
  EXPECT_FLOAT_EQ(hub().damageFilledImage->fillAmount(), 0.9f);  // repaired: untouched

  // A knock at speed against a wall damages the bus.
  engine.Build([&] {
    engine::GameObject& wall = scene().CreateGameObject("Wall");
    wall.AddComponent<engine::BoxCollider>().SetSize({10.0f, 10.0f, 1.0f});
    wall.transform().SetPosition(bus->transform().position() + engine::Vector3{0.0f, 2.0f, 8.0f});
  });
  // At 15 units a second the wall, 8 units ahead, is reached in about half a second, within the
  // one-second limit below.
  car().rigidbody()->SetVelocity({0.0f, 0.0f, 15.0f});
  ASSERT_TRUE(StepUntil([&] { return !car().repaired(); }, 1.0f));
  // One more frame, so the hub has surely run after the damage was done.
  Step();
  EXPECT_FLOAT_EQ(hub().damageFilledImage->fillAmount(), 0.5f);
}

}  // namespace
