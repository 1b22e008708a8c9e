/*
 * Works the minimap and its draggable icon in the real scene by taps and drags, then reads the map
 * camera, the stored preferences or the list of rendered objects. The icon opens the map, whose
 * camera is placed over the bus at that moment; the buttons change the camera's size and a drag on
 * the map moves it. Expected sizes, heights and limits come from the shipped data, so tuning them
 * there does not break the tests.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/headless_day_scene.hpp"
#include "map/drag_icon.hpp"
#include "map/gesture_target.hpp"
#include "map/minimap_ui.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "tests/scenes/day_scene_fixture.hpp"
#include "ui/ui_controller.hpp"

namespace scene_tests {
namespace {

using engine::Vector2;
using engine::Vector3;

/// The minimap and the map icon of the real scene.
class DaySceneMapsTest : public DaySceneTest {
 protected:
  Korvane::UI::MinimapUI& Minimap() {
    // Inactive objects are included because the minimap is closed until its icon is tapped.
    return *engine().FindObjectOfType<Korvane::UI::MinimapUI>(/*includeInactive=*/true);
  }
  engine::Camera& MapCamera() { return *Minimap().minimapCamera; }
  engine::RectTransform& MapIcon() {
    return *engine()
                .FindObjectOfType<Korvane::Gestures::DragIcon>(/*includeInactive=*/true)
                ->GetComponent<engine::RectTransform>();
  }
  static engine::RectTransform& RectOf(const engine::Component& component) {
    return *component.GetComponent<engine::RectTransform>();
  }
  engine::RectTransform& CloseButton() {
    return *Minimap()
                .transform()
                .Find("Close Button")
                ->gameObject()
                .GetComponent<engine::RectTransform>();
  }
  // Position of the player's bus now; callers keep the copy to compare it with later ones.
  static Vector3 Bus() {
    return engine::CarController::currentPlayerVehicle()->transform().position();
  }
};

TEST_F(DaySceneMapsTest, TheMapIconOpensTheMinimapLookingStraightDownOnTheBusWhereItIsNow) {
  ASSERT_NO_FATAL_FAILURE(LoadEndless());
  busdrive::AddAutopilot(engine(), ShippedData().town);
  engine::Camera& camera = MapCamera();
  EXPECT_FALSE(Minimap().gameObject().activeSelf());
  EXPECT_FALSE(camera.gameObject().activeSelf()) << "a closed map renders nothing";

  Vector3 openedAt{0.0f};
  // Two openings are needed: the first could pass with a view that was centred once and never
  // moved again.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening + 1));
    // The condition is never true, so this simply runs four seconds of the game.
    session->RunUntil([] { return false; }, 4.0f);  // the bus drives on meanwhile
    // Read before the tap, which itself takes two frames; the tolerance of three pixels below
    // leaves room for that.
    const Vector3 bus = Bus();
    Tap(MapIcon());
    ASSERT_TRUE(Minimap().gameObject().activeSelf());
    EXPECT_TRUE(camera.isActiveAndEnabled());
    EXPECT_TRUE(camera.orthographic());
    EXPECT_FLOAT_EQ(camera.orthographicSize(), ShippedData().minimap.defaultSize);
    EXPECT_FLOAT_EQ(camera.transform().position().y, ShippedData().minimap.height);
    // Centred on the bus at the opening, north at the top and east to the right.
    const Vector3 middle = camera.WorldToScreenPoint(bus);
    EXPECT_NEAR(middle.x, camera.pixelWidth() * 0.5f, 3.0f);
    EXPECT_NEAR(middle.y, camera.pixelHeight() * 0.5f, 3.0f);
    // A point 20 units along z must appear higher and one 20 units along x further right, which
    // rules out a turned or mirrored map.
    EXPECT_GT(camera.WorldToScreenPoint(bus + Vector3{0.0f, 0.0f, 20.0f}).y, middle.y + 10.0f);
    EXPECT_GT(camera.WorldToScreenPoint(bus + Vector3{20.0f, 0.0f, 0.0f}).x, middle.x + 10.0f);
    // Shows that the bus really went somewhere between the openings, or the second centring would
    // prove nothing.
    if (opening == 1) {
      EXPECT_GT(glm::length(bus - openedAt), 20.0f) << "the bus moved on";
    }
    openedAt = bus;

    Tap(CloseButton());
    EXPECT_FALSE(Minimap().gameObject().activeSelf());
    EXPECT_FALSE(camera.gameObject().activeSelf());
  }
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneMapsTest, TheZoomButtonsStepTheViewBetweenTheLimitsOfTheData) {
  ASSERT_NO_FATAL_FAILURE(Load());
  Tap(MapIcon());
  const auto& data = ShippedData().minimap;
  engine::Button& zoomIn = *Minimap().zoomInButton;
  engine::Button& zoomOut = *Minimap().zoomOutButton;
  // Presses from the default size to the smallest. A default of 100, a minimum of 40 and a step of
  // 20 would give 3, and the inclusive loop presses a fourth time.
  const auto steps = static_cast<int>((data.defaultSize - data.minSize) / data.zoomStep);
  for (int press = 0; press <= steps; ++press) Tap(RectOf(zoomIn));  // the last one is refused
  EXPECT_FLOAT_EQ(MapCamera().orthographicSize(), data.minSize);
  EXPECT_FALSE(zoomIn.interactable());
  // Counted from the smallest size, where the view now stands, to the largest; again one extra
  // press follows.
  const auto out = static_cast<int>((data.maxSize - data.minSize) / data.zoomStep);
  for (int press = 0; press <= out; ++press) Tap(RectOf(zoomOut));
  EXPECT_FLOAT_EQ(MapCamera().orthographicSize(), data.maxSize);
  EXPECT_FALSE(zoomOut.interactable());
  // Zooming in was disabled at the lower limit and must have come back on the way out.
  EXPECT_TRUE(zoomIn.interactable());
}

TEST_F(DaySceneMapsTest, ADragThatBeginsOnTheMapPansItTheWayTheFingerMoves) {
  ASSERT_NO_FATAL_FAILURE(Load());
  Tap(MapIcon());
  const Vector3 start = MapCamera().transform().position();
  const Vector2 map = Middle(RectOf(*Minimap().target));
  Drag(map, map + Vector2{150.0f, 0.0f}, 5);
  const Vector3 panned = MapCamera().transform().position();
  EXPECT_GT(panned.x, start.x) << "a drag to the right shows more of the east";
  // A level drag may move the view along x only, so z has to stay as it was.
  EXPECT_FLOAT_EQ(panned.z, start.z);

  // Begun beside the map, on the open HUD, and moved across it.
  const Vector2 beside{map.x - 600.0f, map.y};
  // Ends on the map but starts outside it. Where the finger went down decides, so the camera must
  // stay exactly where the first drag left it.
  Drag(beside, map, 5);
  EXPECT_EQ(MapCamera().transform().position(), panned);
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneMapsTest, TheMapIconRestsAtTheLeftEdgeFirstAndADropDoesNotOpenTheMap) {
  ASSERT_NO_FATAL_FAILURE(Load());
  engine::RectTransform& icon = MapIcon();
  // Anchored positions count from the parent's middle, so the edges lie at plus and minus half of
  // this width: for 1000 the icon rests at -400.
  const float width = icon.parentRect()->rect().width;
  // The left edge's x plus the icon's default distance from it.
  EXPECT_FLOAT_EQ(icon.anchoredPosition().x, -width * 0.5f + 100.0f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("DragIconPosX"), icon.anchoredPosition().x);
  const auto& indicator = *Korvane::UI::UIController::Instance()->minimapIndicatior;
  EXPECT_TRUE(indicator.transform().IsChildOf(icon.transform())) << "it points at the map icon";
  EXPECT_FALSE(indicator.activeSelf());

  const Vector2 from = Middle(icon);
  // Three quarters of the width carries the icon over the middle: with a width of 1000 it goes
  // from -400 to 350 and then settles at 400.
  Drag(from, {from.x + width * 0.75f, from.y + 160.0f}, 2);
  EXPECT_FALSE(Minimap().gameObject().activeSelf()) << "a drag is not a press";
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("DragIconPosX"), width * 0.5f - 100.0f)
      << "dropped on the right half: the right edge's resting place";
  // Only x snaps to an edge; the height is stored as dropped.
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("DragIconPosY"), 160.0f);
}

TEST_F(DaySceneMapsTest, TheBusMarkerIsDrawnOnTheMapsOnly) {
  ASSERT_NO_FATAL_FAILURE(Load());
  Tap(MapIcon());
  engine::Camera& map = MapCamera();
  engine::Camera& main = *engine::Camera::main();
  // Both look down on the bus from the same place: only what they draw differs.
  main.transform().SetPositionAndRotation(map.transform().position(), map.transform().rotation());
  std::set<std::string> mainSaw;
  std::set<std::string> mapSaw;
  auto& render = engine().System<engine::RenderSystem>();
  // Collects the names of what each camera renders. The camera's address decides which set a name
  // goes to, and a set keeps a repeated name once.
  const auto seen = render.cameraRendered.Subscribe(
      [&](engine::Camera& camera, const std::vector<engine::MeshRenderer*>& renderers) {
        for (const engine::MeshRenderer* renderer : renderers) {
          (&camera == &map ? mapSaw : mainSaw).insert(renderer->gameObject().name());
        }
      });
  // Both cameras are rendered directly, so the sets are filled without running a frame that could
  // move the main camera away.
  render.RenderCamera(main);
  render.RenderCamera(map);
  // The marker must be in the map's set and missing from the main camera's. Finding the bus body
  // in both shows that the main camera did look at the right place.
  EXPECT_TRUE(mapSaw.contains("Map Marker"));
  EXPECT_FALSE(mainSaw.contains("Map Marker"));
  EXPECT_TRUE(mainSaw.contains("Body")) << "the bus itself is in both";
  EXPECT_TRUE(mapSaw.contains("Body"));
}

}  // namespace
}  // namespace scene_tests
