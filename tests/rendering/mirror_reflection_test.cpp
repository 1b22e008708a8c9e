/*
 * Checks planar mirrors that draw a reflected view into a texture whenever a camera renders. The
 * fixture places mirrors and disabled cameras, and notes the name of each camera as its render is
 * announced. A test calls Render on a viewer, which makes the mirror create or reuse a reflection
 * camera for that viewer, and then inspects that camera, the texture and the global render state.
 * Nothing can be looked up for a viewer until it has rendered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/quality_settings.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/render_texture.hpp"
#include "rendering/mirror_reflection.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Camera;
using engine::Vector3;

/// A floor mirror at the origin facing up, a camera above it looking down
/// at it, and a box standing on the mirror.
class MirrorTest : public testing_support::TestWorld {
 protected:
  MirrorTest() {
    engine::Engine::Current().System<engine::RenderSystem>();
    renders = renderSystem().cameraRendered.Subscribe(
        [this](Camera& camera, const std::vector<engine::MeshRenderer*>&) {
          rendered.push_back(camera.gameObject().name());
        });
  }

  MirrorReflection& AddMirror(const std::string& name, const Vector3& position,
                              const Vector3& euler = Vector3{0.0f}) {
    engine::GameObject& object = Create(name);
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(euler);
    object.transform().SetLocalScale({10.0f, 0.1f, 10.0f});
    // Each mirror gets a material of its own, because the reflection is bound to a slot in it;
    // with a shared one, two mirrors would overwrite each other's texture. The slot starts out
    // empty.
    auto material = std::make_shared<engine::Material>(name + " Surface");
    material->SetTexture(MirrorReflection::kReflectionTexture, {});
    object.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, material);
    return object.AddComponent<MirrorReflection>();
  }
  Camera& AddCamera(const std::string& name, const Vector3& position) {
    engine::GameObject& object = Create(name);
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // looking down
    Camera& camera = object.AddComponent<Camera>();
    camera.SetEnabled(false);  // renders on request in the tests
    return camera;
  }
  engine::RenderSystem& renderSystem() {
    return engine::Engine::Current().System<engine::RenderSystem>();
  }
  static std::shared_ptr<engine::RenderTexture> SurfaceTexture(MirrorReflection& mirror) {
    const auto binding = mirror.GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetTexture(
        MirrorReflection::kReflectionTexture);
    // The binding is held in a local because get_if returns a pointer into it. A slot that holds
    // anything other than a render texture gives null.
    const auto* texture = std::get_if<std::shared_ptr<engine::RenderTexture>>(&binding);
    return texture ? *texture : nullptr;
  }

  engine::Connection renders;
  std::vector<std::string> rendered;
};

TEST_F(MirrorTest, TheReflectionMatrixMirrorsPointsInThePlane) {
  // A plane is (n, d) with n·p + d = 0, and the mirrored point is p - 2(n·p + d)n. For y = 1, d is
  // -1: a point at y = 3 is 2 away and lands at 3 - 4 = -1. For x = -2, d is 2: x = 1 is 3 away
  // and lands at 1 - 6 = -5.
  const struct {
    engine::Vector4 plane;
    Vector3 point;
    Vector3 mirrored;
  } cases[] = {
      {{0, 1, 0, 0}, {3, 5, -2}, {3, -5, -2}},
      {{0, 1, 0, -1}, {0, 3, 0}, {0, -1, 0}},  // the plane y = 1
      {{1, 0, 0, 2}, {1, 0, 4}, {-5, 0, 4}},   // the plane x = -2
  };
  for (const auto& c : cases) {
    // Starts from zeros and not from identity, so an entry the function failed to write would show
    // up in the result.
    engine::Matrix4x4 m{0.0f};
    MirrorReflection::CalculateReflectionMatrix(m, c.plane);
    const Vector3 result{m * engine::Vector4{c.point, 1.0f}};
    EXPECT_NEAR(glm::distance(result, c.mirrored), 0.0f, 1e-5f);
  }
  EXPECT_EQ(MirrorReflection::sgn(-0.5f), -1.0f);
  EXPECT_EQ(MirrorReflection::sgn(0.0f), 0.0f);
  EXPECT_EQ(MirrorReflection::sgn(2.0f), 1.0f);
}

TEST_F(MirrorTest, TwoViewersGetTwoReflectionCamerasThatShareOneTexture) {
  MirrorReflection& mirror = AddMirror("Mirror", Vector3{0.0f});
  Camera& first = AddCamera("First", {0, 10, 0});
  Camera& second = AddCamera("Second", {2, 12, 0});
  first.Render();
  second.Render();
  Camera* firstReflection = mirror.ReflectionCameraFor(first);
  Camera* secondReflection = mirror.ReflectionCameraFor(second);
  ASSERT_NE(firstReflection, nullptr);
  ASSERT_NE(secondReflection, nullptr);
  EXPECT_NE(firstReflection, secondReflection);
  // With one texture between them, it holds the reflection for whichever viewer rendered last, so
  // it is only right for a viewer during that viewer's own render.
  EXPECT_EQ(firstReflection->targetTexture(), mirror.reflectionTexture());
  EXPECT_EQ(secondReflection->targetTexture(), mirror.reflectionTexture());
  EXPECT_EQ(SurfaceTexture(mirror), mirror.reflectionTexture());
  EXPECT_EQ(mirror.reflectionTexture()->width(), 256);
  EXPECT_FALSE(firstReflection->enabled()) << "it renders on request only";
  // Mirroring reverses the winding of triangles, so culling has to be inverted for the reflection.
  // The setting is global and would spoil later renders if it stayed on.
  EXPECT_FALSE(renderSystem().invertCulling()) << "normal winding after the render";
}

TEST_F(MirrorTest, TheReflectionCameraSeesTheViewerFromBelowThePlane) {
  MirrorReflection& mirror = AddMirror("Mirror", Vector3{0.0f});
  Camera& viewer = AddCamera("Viewer", {0, 10, 0});
  viewer.Render();
  const Camera& reflection = *mirror.ReflectionCameraFor(viewer);
  // The clip offset pushes the plane 0.07 up the normal, towards the viewer.
  const Vector3 expectedEye{0.0f, -10.0f + 2.0f * 0.07f, 0.0f};
  // The eye is read from the view matrix, the inverse of which takes the camera-space origin to
  // its place in the world. The transform alone need not show the reflection.
  const engine::Matrix4x4 eyeToWorld = glm::inverse(reflection.worldToCameraMatrix());
  const Vector3 eye{eyeToWorld * engine::Vector4{0, 0, 0, 1}};
  EXPECT_NEAR(glm::distance(eye, expectedEye), 0.0f, 1e-3f);
  EXPECT_EQ(viewer.transform().position(), (Vector3{0, 10, 0})) << "the viewer is not moved";
}

TEST_F(MirrorTest, ANestedMirrorDoesNotRenderInsideAnotherReflection) {
  // The viewer sees the floor; the floor's reflection looks up at the ceiling.
  MirrorReflection& floor = AddMirror("Floor", Vector3{0.0f});
  // Turned by 180° about x so that it faces down at the floor, with the viewer halfway between the
  // two.
  MirrorReflection& ceiling = AddMirror("Ceiling", {0, 20, 0}, {180, 0, 0});
  Camera& viewer = AddCamera("Viewer", {0, 10, 0});
  viewer.Render();
  Camera* floorReflection = floor.ReflectionCameraFor(viewer);
  ASSERT_NE(floorReflection, nullptr);
  EXPECT_EQ(ceiling.ReflectionCameraFor(*floorReflection), nullptr);
  // The reflection is announced before the viewer because it is drawn during the viewer's render,
  // which has to find the texture ready. A third name here would mean that the mirrors had nested.
  EXPECT_EQ(rendered, (std::vector<std::string>{floorReflection->gameObject().name(), "Viewer"}));

  // Outside a reflection pass the same camera does make the ceiling reflect.
  floorReflection->Render();
  EXPECT_NE(ceiling.ReflectionCameraFor(*floorReflection), nullptr);
}

TEST_F(MirrorTest, LayerFourIsNeverReflectedAndPixelLightsComeBack) {
  MirrorReflection& mirror = AddMirror("Mirror", Vector3{0.0f});
  mirror.m_ReflectLayers = -1;
  engine::QualitySettings::SetPixelLightCount(3);
  Camera& viewer = AddCamera("Viewer", {0, 10, 0});
  viewer.Render();
  const int mask = mirror.ReflectionCameraFor(viewer)->cullingMask();
  EXPECT_EQ(mask & (1 << 4), 0);
  // Together with the check above, this proves that bit 4 alone was cleared: the mask is -1
  // without 16, which is -17.
  EXPECT_EQ(mask | (1 << 4), -1);
  EXPECT_EQ(engine::QualitySettings::pixelLightCount(), 3);
}

TEST_F(MirrorTest, ANewTextureSizeReplacesTheTextureAtTheNextRender) {
  MirrorReflection& mirror = AddMirror("Mirror", Vector3{0.0f});
  Camera& viewer = AddCamera("Viewer", {0, 10, 0});
  viewer.Render();
  // Holding the old texture keeps it alive, so a new one cannot be given the same address and make
  // the comparison below fail by accident.
  const std::shared_ptr<engine::RenderTexture> old = mirror.reflectionTexture();
  mirror.m_TextureSize = 512;
  EXPECT_EQ(mirror.reflectionTexture(), old) << "not before the next render";
  viewer.Render();
  ASSERT_NE(mirror.reflectionTexture(), old);
  EXPECT_EQ(mirror.reflectionTexture()->width(), 512);
  EXPECT_EQ(mirror.ReflectionCameraFor(viewer)->targetTexture(), mirror.reflectionTexture());
}

TEST_F(MirrorTest, DisablingFreesTheTextureAndTheReflectionCameras) {
  MirrorReflection& mirror = AddMirror("Mirror", Vector3{0.0f});
  Camera& viewer = AddCamera("Viewer", {0, 10, 0});
  viewer.Render();
  // Ref turns false once its object is destroyed, which a raw pointer could not report.
  engine::Ref<Camera> reflection = mirror.ReflectionCameraFor(viewer);
  mirror.SetEnabled(false);
  EXPECT_FALSE(reflection);
  EXPECT_EQ(mirror.reflectionTexture(), nullptr);
  // The lookup must only find cameras, never make one; otherwise it would bring back what
  // disabling has just freed.
  EXPECT_EQ(mirror.ReflectionCameraFor(viewer), nullptr);
}

}  // namespace
