// One picture per screen a player sees, each reached through the game's own
// operations (the window's clicks, the buttons, the autopilots) and checked
// for what must be on it: the rectangles of the UI projected to pixels and
// broad colour facts, not exact pixels. BUSDRIVE_SCREENSHOTS names a folder
// to keep the pictures in for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "app/parking_demo.hpp"
#include "app/truck_autopilot.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "game/game_controller.hpp"
#include "game/parking_trailer.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/ads/ad_network.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/drift_scene_data.hpp"
#include "scenes/garage_scene.hpp"
#include "scenes/giris_scene.hpp"
#include "scenes/profile_scene.hpp"
#include "scenes/vehicle_catalogue.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/window/offscreen_window.hpp"
#include "ui/ui_controller.hpp"

namespace window_tests {
namespace {

using engine::Color;
using Korvane::Game::GameController;
using GameState = GameController::GameState;
namespace Keys = Korvane::Utils::PrefKeys;

// Face colour expected of the game's dark panels. Samples are compared with it within a tolerance,
// so repainting the exit menu, profile form, service panel or star panels means changing it here
// too.
const Color kPanel{0.08f, 0.1f, 0.14f, 1.0f};
// Serves both as the colour of the advert card and as the background against which its text is
// measured.
const Color kAdvertPanel{0.95f, 0.85f, 0.35f, 1.0f};
// The yard's trailer level.
constexpr int kTrailerLevel = 3;

// Dereferences the singleton unchecked, so a scene that creates the UI controller must be loaded
// first.
Korvane::UI::UIController& Hub() { return *Korvane::UI::UIController::Instance(); }

// Green has to lead both other channels by more than 0.2, so white fails with no lead at all, and
// the advert's yellow fails because its red is higher.
bool Green(const Color& color) { return color.g > color.r + 0.2f && color.g > color.b + 0.2f; }

// Turns the share of pixels unlike white into the share close to it. A result of 0.02 means two
// percent of the box lies within 0.25 of pure white, which lets slightly shaded letter edges
// count.
float WhiteShare(const engine::Picture& picture, const PictureBox& box) {
  return 1.0f - ShareUnlike(picture, box, Color::white(), 0.25f);
}

/// The camera whose picture is on screen last: the deepest active one drawing to the screen.
const engine::Camera& Eye() {
  const engine::Camera* eye = nullptr;
  for (const engine::Camera* camera : engine::Camera::allCameras()) {
    // A camera with a target texture draws into that texture, so its view must not be used to work
    // out where things are on screen.
    if (!camera->isActiveAndEnabled() || camera->targetTexture()) continue;
    // With equal depths the later camera in the list wins, because the comparison is "at least as
    // deep".
    if (!eye || camera->depth() >= eye->depth()) eye = camera;
  }
  if (!eye) throw std::runtime_error("no camera draws to the screen");
  return *eye;
}

/// The object called `name` under `root`, active or not.
engine::GameObject* Under(engine::GameObject& root, const std::string& name) {
  // Depth first: a child is tested before its own descendants, and the first match wins when names
  // repeat. The root itself is never a match.
  for (engine::Transform* child : root.transform().children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (engine::GameObject* found = Under(child->gameObject(), name)) return found;
  }
  return nullptr;
}

/// Every scene registered in a fresh save, played in an offscreen window.
class SceneGalleryTest : public ::testing::Test {
 protected:
  // The session is built by its member initialiser before this body runs, so its engine already
  // exists here. Scenes are registered before any test loads one by name.
  SceneGalleryTest() {
    busdrive::scenes::RegisterProfileScene(engine());
    busdrive::scenes::RegisterGirisScene(engine());
    busdrive::scenes::RegisterGarageScene(engine());
    busdrive::scenes::RegisterDayScene(engine());
    busdrive::scenes::RegisterDriftScene(engine());
  }
  void TearDown() override {
    // The time scale is static, so a value left behind by one test would carry over into the next.
    engine::Time::SetTimeScale(1.0f);
    // The window was built on the session's engine, so it has to go before the session does.
    view.reset();
    session.reset();
  }

  engine::Engine& engine() { return session->engine(); }
  // A failed ASSERT leaves only this function, not the test that called it. Callers therefore wrap
  // it in ASSERT_NO_FATAL_FAILURE. Tests with a long drive open the window after the drive, so
  // those seconds are simulated without it.
  void Open() {
    view = std::make_unique<OffscreenWindow>(engine());
    ASSERT_TRUE(view->open());
  }
  /// Plays `frames` frames and returns the picture, written as `name`.png.
  engine::Picture Shot(const std::string& name, int frames = 3) {
    // The frames are played before the capture so that a scene just loaded or a click just made
    // has had time to reach the picture.
    view->Frames(frames);
    engine::Picture picture = view->Capture();
    std::string error;
    // A failed write is reported without stopping, so the caller still gets its picture to check.
    EXPECT_TRUE(engine::WritePng(picture, folder / (name + ".png"), error)) << error;
    KeepForViewing(picture, name);
    return picture;
  }
  /// The rectangle of the object called `name` under `root` (the whole scene when null).
  engine::RectTransform& Rect(const std::string& name, engine::GameObject* root = nullptr) {
    // Names such as "Close Button" occur on several panels, so a root picks the right one. The
    // search under a root also returns inactive objects, so finding one doesn't prove it is shown.
    engine::GameObject* object = root ? Under(*root, name) : engine().Find(name);
    // A reference can't be null, so a missing object ends the test with an exception that carries
    // its name.
    if (!object) throw std::runtime_error("no object \"" + name + "\"");
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) throw std::runtime_error("\"" + name + "\" has no rectangle");
    return *rect;
  }
  PictureBox Box(const std::string& name, engine::GameObject* root = nullptr) {
    // The result is in picture pixels with rows growing downwards: tests add to the top and
    // subtract from the bottom to step inside.
    return BoxOf(Rect(name, root), OffscreenWindow::kHeight);
  }
  /// A player's click on the middle of the object, through the window's events.
  void Click(const std::string& name, engine::GameObject* root = nullptr) {
    const auto corners = Rect(name, root).GetWorldCorners();
    // Averages two opposite corners: (100, 40) and (300, 100) give a click at (200, 70).
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    view->Click({middle.x, middle.y});
    // Gives the game two frames to act on the click before the test looks at the outcome.
    view->Frames(2);
  }
  /// A green button with its white label, seen where its rectangle is.
  static void ExpectButton(const engine::Picture& picture, const PictureBox& box,
                           const std::string& name) {
    // Samples halfway across but only two rows below the top edge, to hit the button's face rather
    // than the label in its middle.
    const Color face = picture.At((box.left + box.right) / 2, box.top + 2);
    EXPECT_TRUE(Green(face)) << "no green button \"" << name << "\"";
    // Thin letters cover little of a button, hence the low bar: in a box of 200 by 40 pixels, more
    // than 24 of the 8000 must be near white.
    EXPECT_GT(WhiteShare(picture, box), 0.003f) << "no label on \"" << name << "\"";
  }
  /// Frames until the active scene is `scene`, at most two seconds.
  bool FramesUntilScene(const std::string& scene) {
    // The name is tested before each frame, so a scene that is already active costs no frames.
    for (int frame = 0; frame < 100 && engine().activeScene().name() != scene; ++frame) {
      view->Frames();
    }
    // Asked again because the loop also ends when its frames run out, and the scene may have
    // arrived on the last one.
    return engine().activeScene().name() == scene;
  }
  /// Day_Scene's level 1 with the passenger aboard and the engine running.
  void Board() {
    ASSERT_TRUE(busdrive::LoadDayScene(engine()));
    // Waits for the game's own state to say the drive has started, giving up after ten simulated
    // seconds.
    ASSERT_TRUE(session->RunUntil(
        [] { return GameController::Instance()->State() == GameState::Started; }, 10.0f));
    // A condition that is never true makes this a plain wait of 1.5 seconds, so its result is
    // ignored.
    session->RunUntil([] { return false; }, 1.5f);
  }
  /// Runs the bus's tank dry at full throttle: the service panel opens.
  void RunDry() {
    engine::CarController& bus = *engine::CarController::currentPlayerVehicle();
    // Leaves a little fuel instead of none, so that the tank empties through driving, as it does
    // in play. Needs a current player vehicle, which the caller gets from Board.
    bus.SetFuelTank(0.02f);
    bus.SetThrottle(1.0f);
    ASSERT_TRUE(session->RunUntil([&bus] { return bus.fuelTank() <= 0.0f; }, 30.0f));
    bus.SetThrottle(0.0f);
    // The throttle is released, then a short wait lets the game respond to the empty tank before
    // the panel is checked.
    session->RunUntil([] { return false; }, 0.1f);
    ASSERT_TRUE(Hub().buyGas->activeSelf()) << "an empty tank opens the service panel";
  }

  const engine::QuietConsole quiet;
  // Declared before the session, which takes its path: members are built in this order and
  // destroyed in reverse, so the folder outlives the session.
  testing_support::TempFolder folder{"gallery"};
  engine::LogCapture log;
  std::unique_ptr<busdrive::HeadlessSession> session =
      std::make_unique<busdrive::HeadlessSession>(folder.path());
  // Null until Open is called, so Shot and Click may only be used after it.
  std::unique_ptr<OffscreenWindow> view;
};

TEST_F(SceneGalleryTest, TheMainMenuShowsItsButtonsAndExitOpensTheQuestion) {
  engine().LoadScene(busdrive::scenes::kGirisSceneName);
  ASSERT_NO_FATAL_FAILURE(Open());
  const engine::Picture menu = Shot("menu");
  EXPECT_GT(WhiteShare(menu, Box("Title")), 0.02f) << "no title";
  for (const char* name : {"Play Button", "Settings Button", "Rate Button", "Exit Button"}) {
    ExpectButton(menu, Box(name), name);
  }
  Click("Exit Button");
  const engine::Picture asked = Shot("menu-exit");
  const PictureBox panel = Box("Exit Menu");
  // Sampled four pixels in from the bottom left corner, where the panel's bare face is expected,
  // clear of the question and buttons.
  EXPECT_LT(ColorDistance(asked.At(panel.left + 4, panel.bottom - 4), kPanel), 0.12f)
      << "no exit panel";
  EXPECT_GT(WhiteShare(asked, Box("Question")), 0.02f) << "no question";
  engine::GameObject* exit = engine().Find("Exit Menu");
  ExpectButton(asked, Box("Yes Button", exit), "Yes");
  ExpectButton(asked, Box("No Button", exit), "No");
}

TEST_F(SceneGalleryTest, TheProfileFormShowsItsFieldsOnItsPanel) {
  engine().LoadScene(busdrive::scenes::kProfileSceneName);
  ASSERT_NO_FATAL_FAILURE(Open());
  const engine::Picture form = Shot("profile");
  const PictureBox panel = Box("Profile Form");
  const Color inside = form.At(panel.left + 4, panel.top + 4);
  EXPECT_LT(ColorDistance(inside, kPanel), 0.12f) << "no form panel";
  // Four pixels up and left of the panel, held at zero so that a panel touching the picture's edge
  // doesn't give a negative coordinate.
  const Color outside = form.At(std::max(panel.left - 4, 0), std::max(panel.top - 4, 0));
  // When the panel starts less than four pixels from the left edge there may be no outside to
  // sample, so 1.0 is added and the check passes. With the left at 40, the two colours themselves
  // must differ by more than 0.01.
  EXPECT_GT(ColorDistance(inside, outside) + (panel.left < 4 ? 1.0f : 0.0f), 0.01f);
  EXPECT_GT(WhiteShare(form, Box("Title")), 0.02f) << "no title";
  for (const char* label : {"Name Label", "Age Label", "Truck Label"}) {
    EXPECT_GT(WhiteShare(form, Box(label)), 0.005f) << "no " << label;
  }
  // The fields are lighter than the panel they sit on.
  for (const char* field : {"Name Field", "Age Field"}) {
    const PictureBox box = Box(field);
    const Color seen = form.At(box.left + 3, box.top + 3);
    // Compared with the panel as drawn, not with a fixed colour: a panel blue of 0.14 asks for
    // more than 0.19 in the field.
    EXPECT_GT(seen.b, inside.b + 0.05f) << "no " << field;
  }
  const PictureBox truck = Box("Truck Choice");
  EXPECT_TRUE(Green(form.At(truck.left + 3, truck.top + 3))) << "no truck choice";
}

TEST_F(SceneGalleryTest, TheGarageShowsThePaintedTruckAndTheCustomiseMenu) {
  engine().LoadScene(busdrive::scenes::kGirisSceneName);
  ASSERT_NO_FATAL_FAILURE(Open());
  view->Frames(2);
  Click("Play Button");
  // The garage is reached through the menu's button, so the scene change takes some frames and has
  // to be waited for.
  ASSERT_TRUE(FramesUntilScene(busdrive::scenes::kGarageSceneName));
  const engine::Picture garage = Shot("garage", 5);
  VehicleSelect& stand = *engine().FindObjectOfType<VehicleSelect>();
  ASSERT_TRUE(stand.customizeMenu->activeInHierarchy()) << "an owned truck is customised";
  engine::GameObject* strip = engine().Find("Customize Menu");
  ASSERT_NE(strip, nullptr);
  for (const char* name : {"Parts Button", "Paint Button"}) {
    ExpectButton(garage, Box(name, strip), name);
  }
  // The truck on the stand, in its paint.
  ASSERT_NE(stand.Displayed(), nullptr);
  const PartsSeen truck = SeenParts(garage, *stand.Displayed(), Eye());
  EXPECT_GT(truck.onScreen, 3) << "the truck is out of the camera's view";
  // Only about a third need to match, since parts can hide one another. The division drops the
  // remainder: with 10 parts on screen, at least 4 must show their colour.
  EXPECT_GT(truck.inColour, truck.onScreen / 3) << "no truck on the stand";
}

TEST_F(SceneGalleryTest, TheMapIconOpensTheMinimapOverTheDrive) {
  ASSERT_NO_FATAL_FAILURE(Board());
  ASSERT_NO_FATAL_FAILURE(Open());
  // Also the "before" picture for the minimap comparison below, so it must be taken before the
  // icon is clicked.
  const engine::Picture driving = Shot("bus-level");
  const engine::CarController& bus = *engine::CarController::currentPlayerVehicle();
  const auto& body =
      *bus.transform().Find("Body")->gameObject().GetComponent<engine::MeshRenderer>();
  // Projects the centre of the body's bounds through the main camera and asks whether the pixel
  // there could be the body's paint under the scene's light, since shading rules out an exact
  // match.
  EXPECT_TRUE(LitFrom(
      AtScreenPoint(driving, engine::Camera::main()->WorldToScreenPoint(body.bounds().center)),
      body.sharedMaterial()->color()))
      << "no bus where the camera sees it";

  Click("Map Icon");
  engine::GameObject* minimap = engine().Find("Minimap");
  ASSERT_NE(minimap, nullptr) << "the map icon opened no minimap";
  const engine::Picture map = Shot("minimap");
  const PictureBox panel = Box("Minimap");
  // Drawn over the town: most of the panel's pixels changed.
  int changed = 0;
  int total = 0;
  // Looks at every fourth pixel both ways, which is enough for a majority: a panel of 200 by 200
  // gives 2500 samples, of which more than 1250 must have changed.
  for (int y = panel.top; y < panel.bottom; y += 4) {
    for (int x = panel.left; x < panel.right; x += 4) {
      ++total;
      if (ColorDistance(map.At(x, y), driving.At(x, y)) > 0.05f) ++changed;
    }
  }
  EXPECT_GT(changed, total / 2) << "the minimap does not cover the view";
  ExpectButton(map, Box("Close Button", minimap), "Close");
  Click("Close Button", minimap);
  // The pointer found earlier is reused, as closing is expected to switch the panel off and not to
  // destroy it.
  EXPECT_FALSE(minimap->activeSelf());
}

TEST_F(SceneGalleryTest, EndlessModeAtAStopShowsTheLevelPicker) {
  // The mode and both level preferences are stored before the scene loads, so that the scene
  // starts with them in place.
  Korvane::Utils::PlayerPrefsUtil::SetGameMode(Korvane::Game::GameMode::Infinite);
  const auto data = busdrive::scenes::LoadBuiltInDayScene().data;
  ASSERT_TRUE(data);
  // Levels count from zero, so with 12 of them the last is 11. Taking it from the data keeps the
  // test right when levels are added.
  const int last = static_cast<int>(data->levels.size()) - 1;
  Korvane::Utils::PlayerPrefsUtil::SetActiveLevel(last);
  engine::PlayerPrefs::SetInt(std::string(Keys::TruckLevelID), last);
  ASSERT_TRUE(busdrive::LoadDayScene(engine()));
  busdrive::AddAutopilot(engine(), data->town);
  // The picker appears only once the bus has driven to a stop, so the wait is on the panel itself,
  // for up to 120 simulated seconds.
  ASSERT_TRUE(session->RunUntil([] { return Hub().playLevel->activeSelf(); }, 120.0f))
      << "the autopilot reached no offered stop";
  ASSERT_NO_FATAL_FAILURE(Open());
  const engine::Picture picker = Shot("level-picker");
  engine::GameObject* panel = engine().Find("Level Picker");
  ASSERT_NE(panel, nullptr);
  EXPECT_GT(WhiteShare(picker, Box("Title", panel)), 0.02f) << "no question";
  ExpectButton(picker, Box("Play Button", panel), "Play");
  ExpectButton(picker, Box("Close Button", panel), "Close");
}

TEST_F(SceneGalleryTest, AFinishedLevelShowsItsStarsOnTheSuccessScreen) {
  ASSERT_TRUE(busdrive::LoadDayScene(engine()));
  busdrive::AddAutopilot(engine());
  ASSERT_TRUE(session->RunUntil(
      [] { return GameController::Instance()->State() == GameState::Finished; }, 180.0f))
      << "the autopilot did not finish level 1";
  ASSERT_NO_FATAL_FAILURE(Open());
  const engine::Picture success = Shot("success");
  const engine::GameObject* stars = nullptr;
  // How many stars the autopilot earns is left open: whichever panel is active is the one
  // examined. Each entry points to a handle that may itself be empty, hence the double check.
  for (const auto* panel :
       {&Hub().finishSuccess1Star, &Hub().finishSuccess2Star, &Hub().finishSuccess3Star}) {
    if (*panel && (*panel)->activeInHierarchy()) stars = panel->get();
  }
  ASSERT_NE(stars, nullptr) << "no stars shown";
  const PictureBox box = BoxOf(*stars->GetComponent<engine::RectTransform>(), success.height);
  // Anything clearly different from the bare panel counts as content, so more than three percent
  // of the box must be something other than background.
  EXPECT_GT(ShareUnlike(success, box, kPanel, 0.15f), 0.03f) << "the stars' panel is empty";
  engine::GameObject* screen = engine().Find("Success Screen");
  ASSERT_NE(screen, nullptr);
  ExpectButton(success, Box("Next Level Button", screen), "Next Level");
}

TEST_F(SceneGalleryTest, TheTrailerLevelShowsTheTruckWithItsTrailerHitched) {
  // Preferences come before the load, since they select the level the yard is to open with.
  engine::PlayerPrefs::SetInt(std::string(Keys::TruckLevelID), kTrailerLevel);
  engine::PlayerPrefs::SetInt(std::string(Keys::Loaded), 3);
  engine().LoadScene(busdrive::scenes::kDriftSceneName);
  // One frame runs before the search so that the loaded scene's objects are there to be found.
  engine().Tick(busdrive::HeadlessSession::kFrameSeconds);
  Trailer* trailer = engine().FindObjectOfType<Trailer>();
  ASSERT_NE(trailer, nullptr) << "the trailer level has no trailer";
  auto* truck = engine().FindObjectOfType<VehicleController2017>();
  ASSERT_NE(truck, nullptr);
  // The truck autopilot backs onto the trailer, as a player would.
  const auto yard = busdrive::scenes::LoadBuiltInDriftScene().data;
  const auto catalogue = busdrive::scenes::LoadBuiltInVehicleCatalogue().data;
  ASSERT_TRUE(yard && catalogue);
  // The route is worked out from the same built-in level, truck and trailer data as the game uses.
  // The first catalogue vehicle is taken to be the truck in the yard.
  const busdrive::ParkingRoute route = busdrive::RouteThrough(
      yard->levels[kTrailerLevel], catalogue->vehicles[0].truck, catalogue->trailer);
  auto& pilot =
      engine().activeScene().CreateGameObject("Autopilot").AddComponent<busdrive::TruckAutopilot>();
  pilot.truck = *truck;
  // Only the first point of the route is driven, the one that brings the truck to the trailer. The
  // rest of the parking is not needed for this picture.
  pilot.Drive({route.points.front()});
  // The trailer turning active is the sign that it is hitched.
  ASSERT_TRUE(session->RunUntil([trailer] { return trailer->isActive; }, 20.0f))
      << "the truck did not hitch the trailer";
  ASSERT_NO_FATAL_FAILURE(Open());
  const engine::Picture yardPicture = Shot("trailer-level", 10);
  const PartsSeen seenTrailer = SeenParts(yardPicture, trailer->gameObject(), Eye());
  EXPECT_GT(seenTrailer.onScreen, 0) << "the trailer is out of the camera's view";
  // One visible part is enough here, a lower bar than in the garage, because truck and trailer can
  // cover each other from behind.
  EXPECT_GT(seenTrailer.inColour, 0) << "no part of the trailer shows in its colour";
  const PartsSeen seenTruck = SeenParts(yardPicture, truck->gameObject(), Eye());
  EXPECT_GT(seenTruck.inColour, 0) << "no part of the truck shows in its colour";
}

TEST_F(SceneGalleryTest, AnEmptyTankOpensTheServicePanelAndTheFreeFuelPlaysAnAdvert) {
  ASSERT_NO_FATAL_FAILURE(Board());
  // The tank is emptied before the window opens, so the first picture already has the service
  // panel on it.
  ASSERT_NO_FATAL_FAILURE(RunDry());
  ASSERT_NO_FATAL_FAILURE(Open());
  const engine::Picture service = Shot("service-panel");
  engine::GameObject& panel = *Hub().buyGas;
  const PictureBox box = BoxOf(*panel.GetComponent<engine::RectTransform>(), service.height);
  EXPECT_LT(ColorDistance(service.At(box.left + 4, box.bottom - 4), kPanel), 0.12f)
      << "no service panel";
  ExpectButton(service, Box("Close Button", &panel), "Close");
  ExpectButton(service, Box("Buy Fuel Button", &panel), "Buy Fuel");

  Click("Free Fuel Button", &panel);
  // Checked with the advert network before the picture, which separates an advert that never
  // started from one that isn't drawn.
  ASSERT_NE(engine::AdNetwork::Current().onScreen(), nullptr) << "no advert played";
  const engine::Picture advert = Shot("advert");
  engine::GameObject* overlay = engine().Find("Simulated Advert");
  ASSERT_NE(overlay, nullptr);
  const PictureBox card = Box("Advert", overlay);
  EXPECT_LT(ColorDistance(advert.At(card.left + 3, card.bottom - 3), kAdvertPanel), 0.1f)
      << "no advert card";
  // Works as a pair with the next check: at least about 40 percent of the card must be its plain
  // colour, yet more than one percent must differ, which is the text.
  EXPECT_LT(ShareUnlike(advert, card, kAdvertPanel, 0.1f), 0.6f) << "no advert card";
  EXPECT_GT(ShareUnlike(advert, card, kAdvertPanel, 0.1f), 0.01f) << "no advert text";
  // A pixel in the bottom left corner, far from a centred card, must be nearly black: channels of
  // 0.1 each add up to 0.3 and pass, while a daylit scene would exceed 0.4.
  const Color corner = advert.At(2, advert.height - 3);
  EXPECT_LT(corner.r + corner.g + corner.b, 0.4f) << "the advert does not cover the game";
}

}  // namespace
}  // namespace window_tests
