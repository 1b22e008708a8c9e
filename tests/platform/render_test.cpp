/*
 * Exercises cameras, mesh renderers, materials, light effects and lights inside a small test
 * world. The fixture builds cameras and unit boxes, and a render is started either by stepping
 * frames or by calling Render on one camera. What was rendered is then observed along two paths:
 * the probe component counts its callbacks under the current camera's name, and subscribers to the
 * render system's cameraRendered event receive the list of renderers drawn. Tests that only
 * concern matrices, materials or settings skip rendering and read the objects directly.
 */
#include <gtest/gtest.h>

#include "platform/app/screen.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include "platform/core/runtime.hpp"

#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/light_effects.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/render/texture2d.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Material;
using engine::Matrix4x4;
using engine::MeshKind;
using engine::MeshRenderer;
using engine::RenderSystem;
using engine::Vector3;
using engine::Vector4;

/// Counts OnWillRenderObject per camera name and runs an optional action in it.
class RenderProbe : public engine::Component {
 public:
  void OnWillRenderObject() override {
    Camera* camera = Camera::current();
    ++calls[camera ? camera->name() : "<none>"];
    if (action) action();
  }
  // Adds up the counts of all cameras, giving 0 for a probe that was never called. Tests that care
  // which camera saw the object compare the map itself.
  [[nodiscard]] int total() const {
    int sum = 0;
    for (const auto& [camera, count] : calls) sum += count;
    return sum;
  }
  std::map<std::string, int> calls;
  std::function<void()> action;
};

class RenderTest : public testing_support::TestWorld {
 protected:
  Camera& MakeCamera(const std::string& name, const Vector3& position = Vector3{0.0f},
                     const Vector3& euler = Vector3{0.0f}) {
    GameObject& object = Create(name);
    object.transform().SetPositionAndRotation(position, engine::Euler(euler));
    Camera& camera = object.AddComponent<Camera>();
    // A fixed aspect keeps the view's width independent of the current screen size. A test that
    // wants the aspect of the screen or of a target texture has to call ResetAspect first.
    camera.SetAspect(16.0f / 9.0f);
    return camera;
  }
  /// A box with a probe at `position`, on `layer`.
  RenderProbe& MakeBox(const std::string& name, const Vector3& position, int layer = 0) {
    GameObject& object = Create(name);
    object.transform().SetPosition(position);
    object.SetLayer(layer);
    // Each box gets a material of its own, so changing one box's material cannot show up on
    // another.
    object.AddComponent<MeshRenderer>(MeshKind::Box, std::make_shared<Material>("Box"));
    // Callers get the probe rather than the object; they reach the renderer through GetComponent
    // and the object through gameObject().
    return object.AddComponent<RenderProbe>();
  }
  // Projects a camera-space point and divides by w, giving -1 on the near plane. In perspective w
  // grows with the distance ahead of the eye, so the point must not lie level with the eye, where
  // w is 0.
  static float NdcDepth(const Matrix4x4& projection, const Vector3& cameraPoint) {
    const Vector4 clip = projection * Vector4{cameraPoint, 1.0f};
    return clip.z / clip.w;
  }
};

// --- Matrices ---------------------------------------------------------------

TEST_F(RenderTest, WorldToCameraMatrixLooksDownMinusZFromThePose) {
  struct Case {
    Vector3 position;
    Vector3 euler;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {{10.0f, 2.0f, -3.0f}, {0.0f, 90.0f, 0.0f}},
      {{-4.0f, 7.5f, 12.0f}, {30.0f, -135.0f, 0.0f}},
      {{1.0f, 1.0f, 1.0f}, {-20.0f, 45.0f, 15.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    Camera& camera = MakeCamera("Camera", c.position, c.euler);
    const engine::Transform& pose = camera.transform();
    // The point is placed by the camera's own axes: 2 right, 3 up, 5 forward. Whatever the pose,
    // view space must then give (2, 3, -5), with z negated because the camera looks down minus z.
    // For the first case the world point is simply (2, 3, 5).
    const Vector3 world =
        c.position + pose.right() * 2.0f + pose.up() * 3.0f + pose.forward() * 5.0f;
    const Vector4 view = camera.worldToCameraMatrix() * Vector4{world, 1.0f};
    EXPECT_NEAR(view.x, 2.0f, 1e-4f);
    EXPECT_NEAR(view.y, 3.0f, 1e-4f);
    EXPECT_NEAR(view.z, -5.0f, 1e-4f);
  }
}

TEST_F(RenderTest, SetMatricesStayUntilReset) {
  Camera& camera = MakeCamera("Camera");
  const Matrix4x4 custom = glm::scale(Matrix4x4{1.0f}, Vector3{2.0f});
  camera.SetProjectionMatrix(custom);
  camera.SetWorldToCameraMatrix(custom);
  // The field of view and the position normally feed the two matrices. Changing both here shows
  // that a matrix set by hand takes precedence over them.
  camera.SetFieldOfView(30.0f);
  camera.transform().SetPosition({5.0f, 0.0f, 0.0f});
  EXPECT_EQ(camera.projectionMatrix(), custom);
  EXPECT_EQ(camera.worldToCameraMatrix(), custom);

  // After the resets the matrices are derived from the settings again, including the move made in
  // the meantime: the camera now stands at (5, 0, 0), so that world point must land on the
  // view-space origin.
  camera.ResetProjectionMatrix();
  camera.ResetWorldToCameraMatrix();
  EXPECT_NE(camera.projectionMatrix(), custom);
  const Vector4 origin = camera.worldToCameraMatrix() * Vector4{5.0f, 0.0f, 0.0f, 1.0f};
  EXPECT_NEAR(glm::length(Vector3{origin}), 0.0f, 1e-5f);
}

TEST_F(RenderTest, ObliqueMatrixPutsTheClipPlaneOnTheNearPlane) {
  struct Case {
    const char* label;
    Vector3 normal;  // camera space, towards the kept side
    Vector3 onPlane;
    bool orthographic;
  };
  const Case cases[] = {
      {"floor below", {0.0f, 1.0f, 0.0f}, {0.0f, -2.0f, -5.0f}, false},
      {"wall ahead", {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -6.0f}, false},
      {"tilted", glm::normalize(Vector3{0.3f, 1.0f, -0.2f}), {0.5f, -1.0f, -4.0f}, false},
      {"orthographic floor", {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, -3.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Camera& camera = MakeCamera("Camera");
    camera.SetOrthographic(c.orthographic);
    // With w = -dot(normal, point), the plane's dot product with a point is 0 on the plane and
    // positive on the kept side. For "floor below", normal (0, 1, 0) and point (0, -2, -5) give w
    // = 2, so y = -2 yields 0 and the eye at the origin yields 2.
    const Vector4 plane{c.normal, -glm::dot(c.normal, c.onPlane)};
    const Matrix4x4 projection = camera.projectionMatrix();
    const Matrix4x4 oblique = camera.CalculateObliqueMatrix(plane);

    // Any two directions within the plane reach other points on it.
    const Vector3 side = glm::normalize(glm::cross(c.normal, Vector3{0.3f, 0.1f, 1.0f}));
    const Vector3 other = glm::cross(c.normal, side);
    // Four points are checked because one alone could sit at depth -1 by chance while the clip
    // plane is tilted wrongly around it.
    for (const Vector3& point : {c.onPlane, c.onPlane + side * 1.5f, c.onPlane + other * 0.7f,
                                 c.onPlane - side * 0.8f + other * 0.4f}) {
      EXPECT_NEAR(NdcDepth(oblique, point), -1.0f, 1e-3f);
    }
    EXPECT_LT(NdcDepth(oblique, c.onPlane - c.normal * 0.5f), -1.0f) << "behind the plane";
    EXPECT_GT(NdcDepth(oblique, c.onPlane + c.normal * 0.5f), -1.0f) << "in front of it";
    // glm matrices are indexed column first, then row. Rows 0, 1 and 3 produce clip x, y and w,
    // and they must stay bit for bit the same, or objects would shift on screen. Only row 2, the
    // depth row, may differ.
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(oblique[column][0], projection[column][0]);
      EXPECT_EQ(oblique[column][1], projection[column][1]);
      EXPECT_EQ(oblique[column][3], projection[column][3]);
    }
  }
}

TEST_F(RenderTest, ObliqueMatrixOfAPlaneThroughTheEyeIsTheProjection) {
  Camera& camera = MakeCamera("Camera");
  // All four components are zero, so there is neither a normal nor a distance from the eye to
  // build a clip plane from. The call must then give back the ordinary projection, compared
  // exactly.
  EXPECT_EQ(camera.CalculateObliqueMatrix(Vector4{0.0f, 0.0f, 0.0f, 0.0f}),
            camera.projectionMatrix());
}

TEST_F(RenderTest, OrthographicSizeIsHalfTheScreenHeight) {
  // The pixel values below are worked out for 800 by 600, so the test stops here if that
  // resolution is not taken.
  ASSERT_TRUE(engine::Screen::SetResolution(800, 600, false));
  for (float size : {2.0f, 5.0f, 12.5f}) {
    SCOPED_TRACE(size);
    Camera& camera = MakeCamera("Map", {0.0f, 0.0f, 0.0f});
    // MakeCamera pinned the aspect to 16:9; without this reset the horizontal cases would not
    // match the 4:3 screen.
    camera.ResetAspect();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(size);
    // Half the height times the aspect: a size of 5 shows 5 * 800 / 600, about 6.67 units, to each
    // side of the centre.
    const float halfWidth = size * 800.0f / 600.0f;
    struct Case {
      Vector3 world;
      Vector3 screen;
    };
    // Screen y counts up from the bottom edge and z keeps the distance ahead of the camera. In the
    // last row the point is at the left edge, so x is 0, and half of the size above the centre, so
    // y is 300 + 0.5 * 300 = 450.
    const Case cases[] = {
        {{0.0f, size, 10.0f}, {400.0f, 600.0f, 10.0f}},
        {{0.0f, -size, 10.0f}, {400.0f, 0.0f, 10.0f}},
        {{halfWidth, 0.0f, 50.0f}, {800.0f, 300.0f, 50.0f}},
        {{-halfWidth, size * 0.5f, 3.0f}, {0.0f, 450.0f, 3.0f}},
    };
    for (const Case& point : cases) {
      const Vector3 screen = camera.WorldToScreenPoint(point.world);
      EXPECT_NEAR(screen.x, point.screen.x, 1e-2f);
      EXPECT_NEAR(screen.y, point.screen.y, 1e-2f);
      EXPECT_NEAR(screen.z, point.screen.z, 1e-3f);
    }
  }
}

TEST_F(RenderTest, ScreenToWorldPointUndoesWorldToScreenPoint) {
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    Camera& camera = MakeCamera("Camera", {3.0f, 10.0f, -2.0f}, {40.0f, 25.0f, 0.0f});
    camera.SetOrthographic(orthographic);
    for (const Vector3& world :
         {Vector3{3.0f, 2.0f, 9.0f}, Vector3{-6.0f, 0.0f, 14.0f}, Vector3{10.0f, -1.0f, 30.0f}}) {
      // The round trip works because the screen point's z carries the distance from the camera; x
      // and y alone would describe only a line through the scene.
      const Vector3 back = camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world));
      EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
    }
  }
}

// --- Seeing renderers -------------------------------------------------------

TEST_F(RenderTest, CullingMaskDecidesWhichLayersAreSeen) {
  struct Case {
    const char* label;
    int mask;
    std::vector<std::string> seen;
  };
  // Bit n of the mask stands for layer n, so -1 has all layers set and 1 << 4 picks layer 4. Bit
  // 31 is shifted as an unsigned value because it is the sign bit of an int.
  const Case cases[] = {
      {"everything", -1, {"layer0", "layer4", "layer8", "layer31"}},
      {"nothing", 0, {}},
      {"default layer only", 1 << 0, {"layer0"}},
      {"everything but layer 4", -1 & ~(1 << 4), {"layer0", "layer8", "layer31"}},
      {"layers 4 and 31", (1 << 4) | static_cast<int>(1u << 31), {"layer4", "layer31"}},
  };
  Camera& camera = MakeCamera("Camera");
  camera.SetEnabled(false);  // renders on request only
  std::map<std::string, RenderProbe*> probes;
  for (int layer : {0, 4, 8, 31}) {
    const std::string name = "layer" + std::to_string(layer);
    // All four boxes share one spot in plain view, which leaves the mask as the only thing that
    // can hide one of them.
    probes[name] = &MakeBox(name, {0.0f, 0.0f, 10.0f}, layer);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The probes live through all cases, so their counts must be cleared or earlier renders would
    // add to this one.
    for (auto& [name, probe] : probes) probe->calls.clear();
    camera.SetCullingMask(c.mask);
    camera.Render();
    std::vector<std::string> seen;
    for (const auto& [name, probe] : probes) {
      // Exactly one call is required: a box called twice for one render would be missing from the
      // list and fail the case as well.
      if (probe->total() == 1) seen.push_back(name);
    }
    // Both lists are sorted as text, which is not layer order: "layer31" comes before "layer4".
    // The table can therefore list names in a readable order.
    std::sort(seen.begin(), seen.end());
    std::vector<std::string> expected = c.seen;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(RenderTest, RenderOnRequestReachesOnlyWhatTheCameraSees) {
  Camera& camera = MakeCamera("Mirror");
  camera.SetEnabled(false);
  camera.SetCullingMask(1 << 0);
  camera.SetFarClipPlane(100.0f);

  RenderProbe& ahead = MakeBox("ahead", {0.0f, 0.0f, 10.0f});
  // The box is 1 unit deep, so it reaches from 99.8 to 100.8 and crosses the far plane at 100.
  // Culling has to go by the bounds, not by the centre, to keep it.
  RenderProbe& edge = MakeBox("straddles the far plane", {0.0f, 0.0f, 100.3f});
  struct Unseen {
    const char* label;
    RenderProbe* probe;
  };
  // Every row breaks one condition for being seen. The lines after the table address rows 4, 5 and
  // 6 by index, so inserting or reordering rows means changing those indexes too.
  const Unseen unseen[] = {
      {"behind", &MakeBox("behind", {0.0f, 0.0f, -10.0f})},
      {"beyond the far plane", &MakeBox("far", {0.0f, 0.0f, 150.0f})},
      {"outside the field of view", &MakeBox("side", {40.0f, 0.0f, 10.0f})},
      {"on an excluded layer", &MakeBox("layer", {0.0f, 0.0f, 10.0f}, 3)},
      {"renderer disabled", &MakeBox("disabled", {0.0f, 0.0f, 12.0f})},
      {"object inactive", &MakeBox("inactive", {0.0f, 0.0f, 14.0f})},
      {"no renderer", &Create("bare").AddComponent<RenderProbe>()},
  };
  unseen[4].probe->GetComponent<MeshRenderer>()->SetEnabled(false);
  unseen[5].probe->gameObject().SetActive(false);
  // Moved into plain view, so that the lack of a renderer is the only reason its probe stays
  // silent.
  unseen[6].probe->transform().SetPosition({0.0f, 0.0f, 10.0f});

  std::vector<std::string> drawn;
  // `engine` before a dot is the running engine object, while `engine::` is the namespace. The
  // handler collects names over several renders and never clears them, so the order of draws
  // across both Render calls can be compared.
  engine::Connection connection = engine.System<RenderSystem>().cameraRendered.Subscribe(
      [&](Camera& rendered, const std::vector<MeshRenderer*>& renderers) {
        EXPECT_EQ(&rendered, &camera);
        for (MeshRenderer* renderer : renderers) drawn.push_back(renderer->name());
      });

  Step(3);  // a disabled camera is not rendered by the frame
  EXPECT_EQ(ahead.total(), 0);

  camera.Render();
  camera.Render();
  // Comparing the whole map checks two things at once: one call per Render, and "Mirror" as the
  // current camera during each of them.
  EXPECT_EQ(ahead.calls, (std::map<std::string, int>{{"Mirror", 2}}));
  EXPECT_EQ(edge.total(), 2);
  for (const Unseen& u : unseen) EXPECT_EQ(u.probe->total(), 0) << u.label;
  EXPECT_EQ(drawn, (std::vector<std::string>{"ahead", "straddles the far plane", "ahead",
                                             "straddles the far plane"}));
  // The current camera is set only while a render is running; afterwards it must be null again.
  EXPECT_EQ(Camera::current(), nullptr);
}

TEST_F(RenderTest, FramesRenderEveryEnabledCameraTargetsFirstThenByDepth) {
  RenderProbe& box = MakeBox("box", {0.0f, 0.0f, 10.0f});  // before any camera exists
  Camera& overlay = MakeCamera("overlay");
  overlay.SetDepth(5.0f);
  Camera& main = MakeCamera("main");
  main.SetDepth(-1.0f);
  Camera& map = MakeCamera("map");
  map.SetDepth(10.0f);
  auto texture = std::make_shared<engine::RenderTexture>(256, 256, 16);
  // The map camera has the highest depth, 10, and would come last by depth alone. Its target
  // texture moves it ahead of the cameras that draw to the screen.
  map.SetTargetTexture(texture);
  MakeCamera("off").SetEnabled(false);

  std::vector<std::string> order;
  engine::Connection connection = engine.System<RenderSystem>().cameraRendered.Subscribe(
      [&](Camera& rendered, const std::vector<MeshRenderer*>&) {
        order.push_back(rendered.name());
      });
  Step(2);

  // Two frames give the same sequence twice: the texture camera first, then depth -1 before depth
  // 5. The disabled camera does not appear.
  EXPECT_EQ(order, (std::vector<std::string>{"map", "main", "overlay", "map", "main", "overlay"}));
  EXPECT_EQ(box.calls, (std::map<std::string, int>{{"main", 2}, {"map", 2}, {"overlay", 2}}));
  EXPECT_TRUE(texture->IsCreated()) << "rendering into a texture creates it";
  std::vector<std::string> all;
  // The list of all cameras follows the same order as rendering and also leaves out the disabled
  // camera.
  for (Camera* camera : Camera::allCameras()) all.push_back(camera->name());
  EXPECT_EQ(all, (std::vector<std::string>{"map", "main", "overlay"}));
}

TEST_F(RenderTest, ARenderInsideOnWillRenderObjectCompletesFirst) {
  Camera& viewer = MakeCamera("viewer");
  Camera& reflection = MakeCamera("reflection");
  reflection.SetEnabled(false);
  // The two masks keep the passes apart. If the reflection camera could also see layer 0, it would
  // call the mirror's action again, which renders the reflection again, without end.
  reflection.SetCullingMask(1 << 1);
  RenderProbe& mirror = MakeBox("mirror", {0.0f, 0.0f, 10.0f});
  viewer.SetCullingMask(1 << 0);
  RenderProbe& reflected = MakeBox("reflected", {0.0f, 0.0f, 12.0f}, 1);

  std::vector<std::string> events;
  // Runs in the middle of the viewer's render. The name is read again after the nested Render to
  // show that the viewer has become the current camera once more, rather than null or the
  // reflection camera.
  mirror.action = [&] {
    events.push_back("mirror seen by " + Camera::current()->name());
    reflection.Render();
    events.push_back("back in " + Camera::current()->name());
  };
  reflected.action = [&] { events.push_back("reflected seen by " + Camera::current()->name()); };
  Step();

  EXPECT_EQ(events, (std::vector<std::string>{"mirror seen by viewer",
                                              "reflected seen by reflection", "back in viewer"}));
}

TEST_F(RenderTest, ARendererDestroyedByAnEarlierCallbackIsSkipped) {
  MakeCamera("Camera");
  RenderProbe& first = MakeBox("first", {0.0f, 0.0f, 10.0f});
  RenderProbe& second = MakeBox("second", {0.0f, 0.0f, 12.0f});
  // The action holds an engine::Ref and tests it before use, because it runs in both frames and
  // the second box is already gone in the second one.
  first.action = [victim = engine::Ref<GameObject>(second.gameObject())] {
    if (victim) engine::DestroyImmediate(*victim);
  };
  std::vector<std::size_t> drawnCounts;
  engine::Connection connection = engine.System<RenderSystem>().cameraRendered.Subscribe(
      [&](Camera&, const std::vector<MeshRenderer*>& drawn) {
        drawnCounts.push_back(drawn.size());
      });
  Step(2);
  EXPECT_EQ(first.total(), 2);
  // The first frame already counts 1: the second box was destroyed during the callbacks, before
  // the list was handed to subscribers, and must not appear in it as a dangling pointer.
  EXPECT_EQ(drawnCounts, (std::vector<std::size_t>{1, 1}));
}

TEST_F(RenderTest, BoundsFollowTheTransform) {
  struct Case {
    MeshKind mesh;
    Vector3 scale;
    Vector3 euler;
    Vector3 size;
  };
  // Sizes are world-aligned extents after scaling and rotating. A box scaled to 2 along x and
  // turned 90 degrees about y has its long side on z, giving (1, 1, 2). An unscaled cylinder is 2
  // high and 1 wide, so tipping it about z gives (2, 1, 1). Plane and quad have no thickness.
  const Case cases[] = {
      {MeshKind::Box, {2.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f}},
      {MeshKind::Box, {2.0f, 1.0f, 1.0f}, {0.0f, 90.0f, 0.0f}, {1.0f, 1.0f, 2.0f}},
      {MeshKind::Cylinder, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 90.0f}, {2.0f, 1.0f, 1.0f}},
      {MeshKind::Plane, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}},
      {MeshKind::Quad, {3.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.0f}},
      {MeshKind::Sphere, {4.0f, 4.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mesh));
    GameObject& object = Create("mesh");
    object.transform().SetPosition({1.0f, 2.0f, 3.0f});
    object.transform().SetLocalScale(c.scale);
    object.transform().SetEulerAngles(c.euler);
    const engine::Bounds bounds = object.AddComponent<MeshRenderer>(c.mesh).bounds();
    EXPECT_NEAR(glm::distance(bounds.center, Vector3{1.0f, 2.0f, 3.0f}), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(bounds.size(), c.size), 0.0f, 1e-4f);
  }
}

// Bounds are kept while the transform's version stays: a parent's move, a
// move while disabled and a new mesh must all reach the camera's culling.
TEST_F(RenderTest, KeptBoundsFollowParentsMovesWhileDisabledAndTheMesh) {
  Camera& camera = MakeCamera("viewer");
  GameObject& parent = Create("parent");
  GameObject& object = Create("box", &parent.transform());
  object.transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>(MeshKind::Box);
  std::vector<std::string> drawn;
  engine::Connection connection = engine.System<RenderSystem>().cameraRendered.Subscribe(
      [&](Camera&, const std::vector<MeshRenderer*>& renderers) {
        for (MeshRenderer* seen : renderers) drawn.push_back(seen->name());
      });
  // Renders at once, without stepping a frame, so a change has to be noticed by the render itself.
  // The box is the only renderer here, so a non-empty list means it was seen.
  const auto seen = [&] {
    drawn.clear();
    camera.Render();
    return !drawn.empty();
  };

  // Inside this test the name Step means this struct and hides the function that advances frames.
  struct Step {
    const char* name;
    std::function<void()> change;
    bool seen;
  };
  // The steps build on each other and must run in this order: each one changes the state the
  // previous one left behind.
  const Step steps[] = {
      {"ahead", [] {}, true},
      {"parent moved behind the camera",
       [&] {
         // Only the parent moves; the child's local position stays at z = 10, so its world z
         // becomes -30 + 10 = -20, behind the camera.
         parent.transform().SetPosition({0.0f, 0.0f, -30.0f});
       },
       false},
      {"parent moved back",
       [&] {
         parent.transform().SetPosition({0.0f, 0.0f, 0.0f});
       },
       true},
      {"disabled", [&] { renderer.SetEnabled(false); }, false},
      {"moved aside while disabled",
       [&] {
         object.transform().SetLocalPosition({40.0f, 0.0f, 10.0f});
       },
       false},
      {"enabled again aside", [&] { renderer.SetEnabled(true); }, false},
      {"disabled and moved ahead while disabled",
       [&] {
         renderer.SetEnabled(false);
         // The move happens while the renderer is disabled and nothing checks its bounds. Enabling
         // it in the next step must not bring back the bounds from x = 40.
         object.transform().SetLocalPosition({0.0f, 0.0f, 20.0f});
       },
       false},
      {"enabled again ahead", [&] { renderer.SetEnabled(true); }, true},
      // At depth 20 the view reaches about x = 20.5: a box at 23 lies outside,
      // a plane (10 wide) there reaches in.
      {"moved just outside the view",
       [&] {
         // The box covers x from 22.5 to 23.5, beyond the edge. The next step changes only the
         // mesh, and the plane covers 18 to 28. As the transform does not change there, the mesh
         // change itself must make the kept bounds stale.
         object.transform().SetLocalPosition({23.0f, 0.0f, 20.0f});
       },
       false},
      {"made a plane, wide enough to reach into the view",
       [&] { renderer.SetMesh(MeshKind::Plane); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    EXPECT_EQ(seen(), step.seen);
  }
}

/// Overrides OnWillRenderObject through its base, not by itself.
class DerivedProbe : public RenderProbe {};
/// Handles other callbacks only.
class NotAProbe : public engine::Component {
 public:
  // Overriding another callback must not make this component count as a receiver of
  // OnWillRenderObject.
  void Update() override {}
};

// Cameras skip culling while no component handles OnWillRenderObject and
// nothing draws: the count of handlers must follow adds and destroys.
TEST_F(RenderTest, ComponentsHandlingWillRenderAreCountedWhileTheyLive) {
  // The count is shared by all components rather than kept per object, so the test compares
  // against the starting value instead of assuming 0.
  const std::size_t before = engine::Component::willRenderReceiverCount();
  GameObject& object = Create("object");
  object.AddComponent<NotAProbe>();
  object.AddComponent<MeshRenderer>();
  EXPECT_EQ(engine::Component::willRenderReceiverCount(), before);
  RenderProbe& probe = object.AddComponent<RenderProbe>();
  object.AddComponent<DerivedProbe>();
  // Both probes count, including the derived one that merely inherits its override, so detection
  // cannot rely on the class declaring the method itself.
  EXPECT_EQ(engine::Component::willRenderReceiverCount(), before + 2);
  engine.DestroyImmediate(probe);
  Step();  // memory is freed at the end of the frame
  EXPECT_EQ(engine::Component::willRenderReceiverCount(), before + 1);
  // Destroying the object takes its remaining DerivedProbe along, which brings the count back to
  // where it started.
  engine.Destroy(object);
  Step();
  EXPECT_EQ(engine::Component::willRenderReceiverCount(), before);
}

// --- Materials --------------------------------------------------------------

TEST_F(RenderTest, MaterialMakesAnOwnCopyAndLeavesTheSharedOne) {
  auto shared = std::make_shared<Material>("Marker");
  shared->SetColor(engine::Color::white());
  MeshRenderer& passed = Create("passed").AddComponent<MeshRenderer>(MeshKind::Sphere, shared);
  MeshRenderer& other = Create("other").AddComponent<MeshRenderer>(MeshKind::Sphere, shared);

  // The first call to material() copies the shared material and puts the copy in the renderer's
  // own slot. From here on this renderer no longer follows changes to `shared`.
  const std::shared_ptr<Material> own = passed.material();
  own->SetColor(engine::Color::green());

  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name(), "Marker (Instance)");
  EXPECT_EQ(passed.material(), own) << "one copy, made on first access";
  EXPECT_EQ(passed.sharedMaterial(), own) << "the copy is what the renderer uses now";
  EXPECT_EQ(shared->color(), engine::Color::white());
  EXPECT_EQ(other.sharedMaterial(), shared);

  // Writing through the shared material reaches every renderer still on it.
  other.sharedMaterial()->SetColor(engine::Color::red());
  EXPECT_EQ(shared->color(), engine::Color::red());
  EXPECT_EQ(passed.sharedMaterial()->color(), engine::Color::green());

  // Assigning a shared material drops the renderer's own copy, so the next material() call has to
  // copy again instead of handing out the shared object.
  passed.SetSharedMaterial(shared);
  EXPECT_NE(passed.material(), shared) << "a new shared material gets a new copy";
}

TEST_F(RenderTest, APictureOnOneRenderersMaterialLeavesTheOthers) {
  auto plates = std::make_shared<Material>("Plate");
  MeshRenderer& front = Create("front").AddComponent<MeshRenderer>(MeshKind::Quad, plates);
  MeshRenderer& back = Create("back").AddComponent<MeshRenderer>(MeshKind::Quad, plates);
  auto picture = std::make_shared<engine::Texture2D>(64, 32);

  // Going through material() gives the front renderer its own copy before the picture is set;
  // writing through sharedMaterial() would have changed both plates.
  front.material()->SetMainTexture(picture);

  EXPECT_EQ(std::get<std::shared_ptr<engine::Texture2D>>(front.sharedMaterial()->mainTexture()),
            picture);
  // Read through sharedMaterial(), since material() would make a copy for the back renderer too.
  // The monostate alternative stands for "no texture".
  EXPECT_TRUE(std::holds_alternative<std::monostate>(back.sharedMaterial()->mainTexture()));
}

TEST_F(RenderTest, MaterialOfARendererWithoutOneIsAWhiteDefault) {
  MeshRenderer& renderer = Create("bare").AddComponent<MeshRenderer>();
  // Has to be checked before material() is called, because that call gives the renderer its
  // default material.
  EXPECT_EQ(renderer.sharedMaterial(), nullptr);
  ASSERT_NE(renderer.material(), nullptr);
  EXPECT_EQ(renderer.material()->color(), engine::Color::white());
}

TEST_F(RenderTest, MaterialPropertiesByName) {
  Material material{"Mirror"};
  auto reflection = std::make_shared<engine::RenderTexture>(256, 256, 16);
  EXPECT_TRUE(material.HasProperty(Material::kColor));
  EXPECT_TRUE(material.HasProperty(Material::kMainTexture));
  EXPECT_FALSE(material.HasProperty("_ReflectionTex"));
  // Asking for a texture that was never set yields the empty alternative rather than an error, and
  // HasProperty tells the two situations apart.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(material.GetTexture("_ReflectionTex")));

  material.SetTexture("_ReflectionTex", reflection);
  EXPECT_TRUE(material.HasProperty("_ReflectionTex"));
  EXPECT_EQ(std::get<std::shared_ptr<engine::RenderTexture>>(material.GetTexture("_ReflectionTex")),
            reflection);
  // Textures are stored by name: setting the reflection leaves the main texture empty. The colours
  // below behave the same way.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(material.mainTexture()));

  material.SetColor("_TintColor", engine::Color::blue());
  EXPECT_EQ(material.GetColor("_TintColor"), engine::Color::blue());
  EXPECT_EQ(material.color(), engine::Color::white());
}

TEST_F(RenderTest, MaterialNumbersOffsetsAndShaderTravelWithAnOwnCopy) {
  auto shared = std::make_shared<Material>("Water");
  EXPECT_EQ(shared->shader(), Material::kStandardShader);
  EXPECT_EQ(shared->GetFloat("_Depth"), 0.0f) << "an absent number reads 0";
  EXPECT_FALSE(shared->HasProperty("_Depth"));
  EXPECT_EQ(shared->mainTextureOffset(), engine::Vector2{0.0f});

  // These values are set before the renderer asks for its own material, so the copy must carry
  // them over. Set later, they would reach only the shared one.
  shared->SetShader("Scenery/Water");
  shared->SetFloat("_Depth", 0.4f);
  shared->SetMainTextureOffset({0.25f, -1.5f});
  EXPECT_TRUE(shared->HasProperty("_Depth"));
  // Offsets belong to one texture name each, so moving the main texture leaves "_BumpMap" at zero.
  EXPECT_EQ(shared->GetTextureOffset("_BumpMap"), engine::Vector2{0.0f});

  MeshRenderer& renderer = Create("pond").AddComponent<MeshRenderer>(MeshKind::Plane, shared);
  const std::shared_ptr<Material>& own = renderer.material();
  EXPECT_EQ(own->shader(), "Scenery/Water");
  EXPECT_EQ(own->GetFloat("_Depth"), 0.4f);
  EXPECT_EQ(own->mainTextureOffset(), (engine::Vector2{0.25f, -1.5f}));
  own->SetMainTextureOffset({1.0f, 1.0f});
  EXPECT_EQ(shared->mainTextureOffset(), (engine::Vector2{0.25f, -1.5f})) << "the copy is its own";
}

TEST_F(RenderTest, LightEffectsListTheEnabledFlaresAndShaftsInEnableOrder) {
  // Must come before the first effect is added and before System is called below, because it
  // checks that the system does not exist yet.
  EXPECT_EQ(engine.FindSystem<engine::LightEffects>(), nullptr) << "nothing until one is enabled";
  GameObject& lamp = Create("Lamp");
  auto& first = lamp.AddComponent<engine::LensFlare>();
  auto& shafts = lamp.AddComponent<engine::LightShafts>();
  auto& second = Create("Sun").AddComponent<engine::LensFlare>();
  const auto& effects = engine.System<engine::LightEffects>();
  ASSERT_EQ(effects.flares().size(), 2u);
  EXPECT_EQ(effects.flares()[0].get(), &first);
  EXPECT_EQ(effects.flares()[1].get(), &second);
  ASSERT_EQ(effects.shafts().size(), 1u);
  EXPECT_EQ(effects.shafts()[0].get(), &shafts);

  // Two different ways off the lists: the flare is disabled itself, while the shafts remain
  // enabled and disappear only because their object becomes inactive.
  first.SetEnabled(false);
  lamp.SetActive(false);
  ASSERT_EQ(effects.flares().size(), 1u);
  EXPECT_EQ(effects.flares()[0].get(), &second);
  EXPECT_TRUE(effects.shafts().empty()) << "an inactive object's shafts are gone";
  // Activating the lamp brings back the shafts but not the flare, which is still disabled itself.
  // Enabling the flare then appends it behind the second one, so it loses its old first place.
  lamp.SetActive(true);
  first.SetEnabled(true);
  EXPECT_EQ(effects.flares().back().get(), &first) << "listed again, last";
  EXPECT_EQ(effects.shafts().size(), 1u);
  // The entry must be gone right away, without a frame being stepped; the one flare left is
  // `first`.
  engine::DestroyImmediate(second.gameObject());
  EXPECT_EQ(effects.flares().size(), 1u) << "a destroyed flare leaves the list";
}

// --- Cameras and lights -----------------------------------------------------

TEST_F(RenderTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& untagged = MakeCamera("untagged");
  Camera& disabled = MakeCamera("disabled");
  disabled.gameObject().SetTag(Camera::kMainCameraTag);
  disabled.SetEnabled(false);
  Camera& first = MakeCamera("first");
  first.gameObject().SetTag(Camera::kMainCameraTag);
  Camera& second = MakeCamera("second");
  second.gameObject().SetTag(Camera::kMainCameraTag);
  EXPECT_EQ(Camera::main(), &first);

  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &second);
  // This camera is enabled last but was created before `second`, and it wins. Enabling late
  // therefore does not put a camera at the back of the search.
  disabled.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &disabled);
  EXPECT_NE(Camera::main(), &untagged);
}

TEST_F(RenderTest, CameraSettingsStayInRange) {
  Camera& camera = MakeCamera("Camera");
  camera.SetFieldOfView(400.0f);
  EXPECT_EQ(camera.fieldOfView(), 179.0f);
  // Only the sign is checked, not the replacement value: the near plane must stay in front of the
  // eye for the projection to work.
  camera.SetNearClipPlane(-1.0f);
  EXPECT_GT(camera.nearClipPlane(), 0.0f);
  // Asks for a far plane at half the near distance; the setter must still leave it beyond the near
  // plane, or the depth range would be empty or reversed.
  camera.SetFarClipPlane(camera.nearClipPlane() * 0.5f);
  EXPECT_GT(camera.farClipPlane(), camera.nearClipPlane());
  camera.SetAspect(0.0f);
  EXPECT_FLOAT_EQ(camera.aspect(), 16.0f / 9.0f) << "a zero aspect is refused";

  // The aspect set by MakeCamera would otherwise win over the target's. Once reset, it comes from
  // the texture: 512 / 256 = 2.
  camera.ResetAspect();
  camera.SetTargetTexture(std::make_shared<engine::RenderTexture>(512, 256, 0));
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f) << "the target's shape";
}

TEST_F(RenderTest, BadRenderTextureSizesAreReplaced) {
  // Each argument is bad in its own way: 0 and -5 both become 1, and a depth of 7 becomes 24.
  // Every replacement logs a warning, which makes three.
  engine::RenderTexture texture{0, -5, 7};
  EXPECT_EQ(texture.width(), 1);
  EXPECT_EQ(texture.height(), 1);
  EXPECT_EQ(texture.depth(), 24);
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 3u);
  EXPECT_FALSE(texture.IsCreated());
}

TEST_F(RenderTest, LightIntensityNeverGoesNegative) {
  engine::Light& light = Create("indicator").AddComponent<engine::Light>();
  light.SetIntensity(-1.0f);
  EXPECT_EQ(light.intensity(), 0.0f);
  // A valid value after the clamped one shows that the light still accepts new settings.
  light.SetIntensity(1.0f);
  EXPECT_EQ(light.intensity(), 1.0f);
}

}  // namespace
