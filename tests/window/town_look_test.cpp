/*
 * Draws the day scene offscreen and checks from pixel brightness and colour that roads have lane
 * markings, buildings have windows, and the bus has dark glass, paint and a shadow. The fixture
 * loads the scene, lets it run for ten frames, hides the interface and finds the player's bus. A
 * test then places the camera with Aim, takes a picture with Shoot and reads world points from it
 * with Seen. Seen projects through the current camera, so the view must not change between taking
 * a picture and reading it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "platform/app/quality_settings.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/vehicle/car_camera.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/window/offscreen_window.hpp"

namespace window_tests {
namespace {

using engine::Color;
using engine::Vector3;

/// Day_Scene in a window with its interface hidden, so that the pictures show
/// the town and the bus only. Set BUSDRIVE_SCREENSHOTS to a folder to keep them.
class TownLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.open());
    ASSERT_TRUE(busdrive::LoadDayScene(engine())) << "Day_Scene has no game controller";
    view.Frames(10);
    for (engine::Canvas* canvas : engine().FindObjectsOfType<engine::Canvas>()) {
      canvas->gameObject().SetActive(false);
    }
    // Read after loading, since the bus comes with the scene.
    bus = engine::CarController::currentPlayerVehicle();
    ASSERT_NE(bus, nullptr);
  }
  void TearDown() override { session.reset(); }

  engine::Engine& engine() { return session->engine(); }
  engine::Camera& Eye() { return *engine::Camera::main(); }
  /// The main camera stops following the bus and looks from `from` at `at`.
  void Aim(const Vector3& from, const Vector3& at) {
    // The follow camera stays off for the rest of the test; left on, it could move the view away
    // from the pose set here.
    if (auto* follow = Eye().GetComponent<engine::CarCamera>()) follow->SetEnabled(false);
    Eye().transform().SetPositionAndRotation(from, engine::LookRotation(at - from));
  }
  // Two frames are drawn before the capture, so that a camera or quality change made just before
  // is in the picture.
  engine::Picture Shoot(const char* name) {
    view.Frames(2);
    engine::Picture picture = view.Capture();
    KeepForViewing(picture, name);
    return picture;
  }
  Color Seen(const engine::Picture& picture, const Vector3& world) {
    return AtScreenPoint(picture, Eye().WorldToScreenPoint(world));
  }
  const engine::Bounds& BoundsOf(engine::Transform& parent, const char* name) {
    engine::Transform* found = parent.Find(name);
    EXPECT_NE(found, nullptr) << name;
    return found->gameObject().GetComponent<engine::MeshRenderer>()->bounds();
  }
  /// The stretch of road the bus stands on.
  const engine::MeshRenderer* RoadUnderTheBus() {
    const Vector3 at = bus->transform().position();
    for (engine::MeshRenderer* renderer : engine().FindObjectsOfType<engine::MeshRenderer>()) {
      const engine::Bounds& box = renderer->bounds();
      const bool road = renderer->gameObject().name().starts_with("Avenue") ||
                        renderer->gameObject().name().starts_with("Street");
      // Only x and z are compared, because the bus stands above the road's flat box. Where
      // stretches overlap, the first one found wins; off every road the result is null.
      if (road && std::abs(at.x - box.center.x) < box.extents.x &&
          std::abs(at.z - box.center.z) < box.extents.z) {
        return renderer;
      }
    }
    return nullptr;
  }

  const engine::QuietConsole quiet;
  testing_support::TempFolder folder{"town-look"};
  engine::LogCapture log;
  std::unique_ptr<busdrive::HeadlessSession> session =
      std::make_unique<busdrive::HeadlessSession>(folder.path());
  // Must come after the session, whose engine it is built on.
  OffscreenWindow view{session->engine()};
  engine::CarController* bus = nullptr;
};

TEST_F(TownLookTest, RoadsShowWhiteLaneMarkingsOnDarkAsphalt) {
  const engine::MeshRenderer* road = RoadUnderTheBus();
  ASSERT_NE(road, nullptr) << "the bus is not on a road";
  const engine::Bounds& box = road->bounds();
  // Avenues run along z, and the sampling below relies on that: it walks along z and steps
  // sideways in x.
  const bool avenue = box.extents.z > box.extents.x;
  ASSERT_TRUE(avenue) << "the first stop lies on an avenue";
  // From above the road, ahead of the bus: the solid edge lines a lane and a
  // half from the middle, the dashed line in it, asphalt between.
  const float x = box.center.x;
  const float z0 = bus->transform().position().z + 10.0f;
  // The hundredth of a metre keeps the view from pointing exactly straight down, where the
  // camera's up direction would be undecided.
  Aim({x, 25.0f, z0 + 9.0f}, {x, 0.0f, z0 + 9.01f});
  const engine::Picture picture = Shoot("road");
  int edgeWhite = 0, edgeSamples = 0, dashWhite = 0, dashDark = 0;
  // Half-metre steps over 18 m give about 36 rows, each with two edge samples, two lane samples
  // and one in the middle.
  for (float z = z0; z < z0 + 18.0f; z += 0.5f) {
    for (const float side : {-5.25f, 5.25f}) {
      ++edgeSamples;
      if (Luminance(Seen(picture, {x + side, 0.02f, z})) > 0.6f) ++edgeWhite;
      // Half of 5.25 is 2.625 m from the middle, between the dashed line and the edge line. This
      // must be dark in every row, unlike the lines, which are judged by counts.
      EXPECT_LT(Luminance(Seen(picture, {x + side * 0.5f, 0.02f, z})), 0.4f) << "lane at " << z;
    }
    const float centre = Luminance(Seen(picture, {x, 0.02f, z}));
    // Brightness from 0.4 to 0.6 counts as neither, so a sample on the blurred end of a dash does
    // not weigh on either side.
    if (centre > 0.6f) ++dashWhite;
    if (centre < 0.4f) ++dashDark;
  }
  // With 72 edge samples more than 43 must be white, which leaves room for gaps and for samples
  // that just miss the line.
  EXPECT_GT(edgeWhite, edgeSamples * 6 / 10) << "no solid edge lines";
  EXPECT_GE(dashWhite, 4) << "no dashes in the middle";
  EXPECT_GE(dashDark, 8) << "the middle line is not dashed";
}

TEST_F(TownLookTest, BuildingsShowRowsOfWindows) {
  // Building 1's side across the gap from its neighbour: nothing stands between.
  engine::Transform& town = engine().Find("Buildings")->transform();
  const engine::Bounds& face = BoundsOf(town, "Building 1");
  const float height = face.max().y * 0.38f;  // the first floor's windows of four
  // Level with the windows and 9 m out from the side facing +x, so that rows of windows run
  // straight across the picture.
  Aim({face.max().x + 9.0f, height, face.center.z}, {face.max().x, height, face.center.z});
  const engine::Picture picture = Shoot("facade");
  // The row across the face that changes most: through a row of windows,
  // wherever the facade puts its floors.
  std::vector<float> row;
  // Searches the middle half of the picture, every fourth row and every second pixel, leaving out
  // sky and street.
  for (int y = picture.height / 4; y < picture.height * 3 / 4; y += 4) {
    std::vector<float> candidate;
    for (int x = 0; x < picture.width; x += 2) candidate.push_back(Luminance(picture.At(x, y)));
    const auto [low, high] = std::minmax_element(candidate.begin(), candidate.end());
    // Keeps the row with the widest span from dark to light. The first row is taken as it is,
    // since an empty one has no extremes to compare with.
    if (row.empty() || *high - *low > *std::max_element(row.begin(), row.end()) -
                                          *std::min_element(row.begin(), row.end())) {
      row = candidate;
    }
  }
  const auto [low, high] = std::minmax_element(row.begin(), row.end());
  // Without this, faint noise on a plain wall could cross the midpoint often enough to pass for
  // windows.
  ASSERT_GT(*high - *low, 0.1f) << "a plain wall";
  const float middle = (*low + *high) * 0.5f;
  int windows = 0;
  for (std::size_t i = 1; i < row.size(); ++i) {
    // Counts each fall from light to dark once, however wide the window. With a midpoint of 0.4,
    // the values 0.6, 0.2, 0.2, 0.6, 0.2 make two windows. One already dark at the left edge is
    // not counted.
    if (row[i] < middle && row[i - 1] >= middle) ++windows;
  }
  EXPECT_GE(windows, 4) << "no row of windows across the face";
}

TEST_F(TownLookTest, TheBusShowsDarkWindowsAboveItsPaint) {
  // No Aim here: the picture is taken from the scene's own camera, which has the rear window in
  // view.
  const engine::Picture picture = Shoot("bus");
  engine::Transform& root = bus->transform();
  const engine::Bounds& window = BoundsOf(root, "Rear Window");
  const engine::Bounds& body = BoundsOf(root, "Body");
  const Color paint = root.Find("Body")
                          ->gameObject()
                          .GetComponent<engine::MeshRenderer>()
                          ->sharedMaterial()
                          ->color();
  const Vector3 glass = window.center;
  // Straight below the glass, 0.3 m above the lower edge of the body, where paint should show.
  const Vector3 below{glass.x, body.min().y + 0.3f, glass.z};
  const Color glassSeen = Seen(picture, glass);
  const Color paintSeen = Seen(picture, below);
  EXPECT_LT(Luminance(glassSeen), 0.2f) << "no dark rear window";
  EXPECT_GT(Eye().WorldToScreenPoint(glass).y, Eye().WorldToScreenPoint(below).y);
  // The paint is compared after scaling by how brightly it is lit, so its hue is tested and not
  // its shade. The lower limit on light is needed because a nearly black pixel would fit any
  // paint.
  const float light = Luminance(paintSeen) / Luminance(paint);
  EXPECT_GT(light, 0.3f);
  EXPECT_LT(ColorDistance(paintSeen, {paint.r * light, paint.g * light, paint.b * light, 1.0f}),
            0.1f)
      << "no paint below the window";
}

/// The ground two metres from the middle of the bus, past its side: on the
/// side away from the sun (inside its shadow's reach) and towards it.
struct BesideTheBus {
  float shaded = 0.0f;
  float sunny = 0.0f;
};

TEST_F(TownLookTest, TheBusCastsAShadowOnTheRoadBesideItExceptAtTheLowestQuality) {
  auto& quality = engine::QualitySettings::State();
  const int highest = static_cast<int>(quality.levels().size()) - 1;
  const auto* sun = engine().Find("Sun")->GetComponent<engine::Light>();
  ASSERT_NE(sun, nullptr);
  const Vector3 centre = bus->transform().position();
  Vector3 away = sun->transform().forward();
  away.y = 0.0f;
  const Vector3 right = bus->transform().right();
  // The sign of the dot product tells which side of the bus the sunlight travels towards, and that
  // is the side where the shadow falls. Only the sign is used, so the direction need not have unit
  // length.
  const Vector3 step = right * (glm::dot(away, right) > 0.0f ? 2.0f : -2.0f);
  const Vector3 up{0.0f, 0.03f, 0.0f};
  Aim(centre + Vector3{0.0f, 22.0f, 0.0f}, centre + Vector3{0.0f, 0.0f, 0.01f});
  // Each call changes the quality level alone: camera and ground points stay the same, so the two
  // results can be compared. The points lie 3 cm above the bus's own position.
  const auto look = [&](int level, const char* name) {
    quality.SetQualityLevel(level);
    const engine::Picture picture = Shoot(name);
    return BesideTheBus{Luminance(Seen(picture, centre + step + up)),
                        Luminance(Seen(picture, centre - step + up))};
  };
  const BesideTheBus high = look(highest, "shadow");
  // Measured against the sunny side of the same picture, so overall brightness cancels out: with
  // 0.5 in the sun, the shaded side must be under 0.35.
  EXPECT_LT(high.shaded, high.sunny * 0.7f) << "no shadow on the side away from the sun";
  const BesideTheBus low = look(0, "shadow-lowest");
  // With shadows gone the two sides should nearly agree: with 0.5 in the sun, the other side must
  // be above 0.45.
  EXPECT_GT(low.shaded, low.sunny * 0.9f) << "a shadow at the lowest quality";
}

}  // namespace
}  // namespace window_tests
