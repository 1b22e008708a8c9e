/*
 * Renders what a flat mirror shows, once for each camera about to draw it. OnWillRenderObject
 * makes or finds the texture and the viewer's reflection camera, copies the viewer's settings,
 * mirrors its view in the surface's plane, renders, and hands the texture to the materials. The
 * pixel light count and inverted culling are global render state, changed for the render and then
 * put back. A static flag shared by all mirrors stops one reflection from starting another.
 * OnDisable frees the texture and cameras, which the next render creates again.
 */
#include "rendering/mirror_reflection.hpp"

#include <string>

#include "platform/app/quality_settings.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/render/skybox.hpp"

namespace {

constexpr int kReflectionDepthBits = 16;

/// Sets the flag for the lifetime of a scope, so an early return or an
/// exception can never leave every mirror switched off.
class InsideRendering {
 public:
  explicit InsideRendering(bool& flag) : flag_(flag) { flag_ = true; }
  ~InsideRendering() { flag_ = false; }
  InsideRendering(const InsideRendering&) = delete;
  InsideRendering& operator=(const InsideRendering&) = delete;

 private:
  bool& flag_;
};

}  // namespace

float MirrorReflection::sgn(float value) {
  if (value > 0.0f) return 1.0f;
  if (value < 0.0f) return -1.0f;
  return 0.0f;
}

engine::Camera* MirrorReflection::ReflectionCameraFor(const engine::Camera& viewer) const {
  const auto found = m_ReflectionCameras.find(viewer.instanceId());
  return found == m_ReflectionCameras.end() ? nullptr : found->second.get();
}

void MirrorReflection::OnWillRenderObject() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  engine::Camera* viewer = engine::Camera::current();
  if (!enabled() || renderer == nullptr || !renderer->enabled() || !renderer->sharedMaterial() ||
      viewer == nullptr) {
    return;
  }
  // Must stay ahead of the guard: a nested guard would clear the flag on leaving while the outer
  // reflection is still rendering.
  if (s_InsideRendering) return;
  const InsideRendering guard(s_InsideRendering);

  engine::Camera& reflectionCamera = CreateMirrorObjects(*viewer);
  const engine::Vector3 pos = transform().position();
  const engine::Vector3 normal = transform().up();

  const int oldPixelLightCount = engine::QualitySettings::pixelLightCount();
  if (m_DisablePixelLights) engine::QualitySettings::SetPixelLightCount(0);

  // Copied on each render, so changes to the viewer's settings carry over.
  UpdateCameraModes(*viewer, &reflectionCamera);

  // Points x on the plane satisfy dot(normal, x) + d = 0. For a mirror at height 2 facing up, with
  // offset 0.07, d is -2.07, and a viewer at height 5 is mirrored to 2 * 2.07 - 5 = -0.86.
  const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
  const engine::Vector4 reflectionPlane{normal, d};
  engine::Matrix4x4 reflection{0.0f};
  CalculateReflectionMatrix(reflection, reflectionPlane);
  const engine::Vector3 oldPos = viewer->transform().position();
  const engine::Vector3 newPos{reflection * engine::Vector4{oldPos, 1.0f}};
  // Read from right to left: world points are mirrored first, then seen through the viewer's own
  // view.
  reflectionCamera.SetWorldToCameraMatrix(viewer->worldToCameraMatrix() * reflection);

  // CameraSpacePlane reads the reflection camera's view matrix, so the mirrored matrix has to be
  // set before this call.
  const engine::Vector4 clipPlane = CameraSpacePlane(reflectionCamera, pos, normal, 1.0f);
  // The oblique projection makes the mirror's plane the near clip plane; without it, objects
  // behind the surface could cover the reflection.
  reflectionCamera.SetProjectionMatrix(viewer->CalculateObliqueMatrix(clipPlane));
  // Clears bit 4, whatever m_ReflectLayers holds: -1, all layers, becomes -17.
  reflectionCamera.SetCullingMask(m_ReflectLayers & ~(1 << kHiddenLayer));
  reflectionCamera.SetTargetTexture(m_ReflectionTexture);

  auto& renderSystem = engine::Engine::Current().System<engine::RenderSystem>();
  // Mirroring turns the winding of each triangle around, so with normal culling the front faces
  // would vanish.
  renderSystem.SetInvertCulling(true);
  engine::Transform& eye = reflectionCamera.transform();
  eye.SetPosition(newPos);
  const engine::Vector3 euler = viewer->transform().eulerAngles();
  eye.SetEulerAngles({0.0f, euler.y, euler.z});
  reflectionCamera.Render();
  eye.SetPosition(oldPos);
  renderSystem.SetInvertCulling(false);

  // Set on each render because the texture may have been re-created. All viewers share it, so it
  // shows this viewer's reflection until the next one renders.
  for (const auto& material : renderer->sharedMaterials()) {
    if (material && material->HasProperty(kReflectionTexture)) {
      material->SetTexture(kReflectionTexture, m_ReflectionTexture);
    }
  }
  if (m_DisablePixelLights) engine::QualitySettings::SetPixelLightCount(oldPixelLightCount);
}

void MirrorReflection::OnDisable() {
  ReleaseTexture();
  for (auto& [viewer, camera] : m_ReflectionCameras) {
    if (camera) engine::DestroyImmediate(camera->gameObject());
  }
  m_ReflectionCameras.clear();
}

void MirrorReflection::ReleaseTexture() {
  // Released explicitly, since materials that were given the texture may still share ownership and
  // resetting the pointer alone would not free it.
  if (m_ReflectionTexture) m_ReflectionTexture->Release();
  m_ReflectionTexture.reset();
}

engine::Camera& MirrorReflection::CreateMirrorObjects(engine::Camera& viewer) {
  if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
    ReleaseTexture();
    m_ReflectionTexture =
        std::make_shared<engine::RenderTexture>(m_TextureSize, m_TextureSize, kReflectionDepthBits);
    m_ReflectionTexture->SetName("__MirrorReflection" + std::to_string(instanceId()));
    m_ReflectionTexture->SetIsPowerOfTwo(true);
    m_OldReflectionTextureSize = m_TextureSize;
  }
  // Looked up after the texture check, so a viewer that already has a camera still gets a resized
  // texture.
  if (engine::Camera* found = ReflectionCameraFor(viewer)) return *found;

  engine::GameObject& object = gameObject().scene()->CreateGameObject(
      "Mirror Refl Camera id" + std::to_string(instanceId()) + " for " +
      std::to_string(viewer.instanceId()));
  auto& camera = object.AddComponent<engine::Camera>();
  object.AddComponent<engine::Skybox>();
  // It renders on request only.
  camera.SetEnabled(false);
  object.transform().SetPositionAndRotation(transform().position(), transform().rotation());
  m_ReflectionCameras[viewer.instanceId()] = &camera;
  return camera;
}

void MirrorReflection::UpdateCameraModes(const engine::Camera& src, engine::Camera* dest) {
  if (dest == nullptr) return;
  dest->SetClearFlags(src.clearFlags());
  dest->SetBackgroundColor(src.backgroundColor());
  if (src.clearFlags() == engine::CameraClearFlags::Skybox) {
    auto* sky = src.GetComponent<engine::Skybox>();
    auto* destSky = dest->GetComponent<engine::Skybox>();
    if (destSky != nullptr) {
      // Without a sky material on the viewer, the copy's skybox is switched off, so one copied
      // earlier does not linger.
      const bool hasSky = sky != nullptr && sky->material();
      destSky->SetEnabled(hasSky);
      if (hasSky) destSky->SetMaterial(sky->material());
    }
  }
  dest->SetFarClipPlane(src.farClipPlane());
  dest->SetNearClipPlane(src.nearClipPlane());
  dest->SetOrthographic(src.orthographic());
  dest->SetFieldOfView(src.fieldOfView());
  dest->SetAspect(src.aspect());
  dest->SetOrthographicSize(src.orthographicSize());
}

// Builds x - 2 * (dot(n, x) + d) * n as a matrix. For the plane (0, 1, 0, -2), y becomes -y + 4,
// so height 3 maps to 1. A normal that is not of unit length would distort the result. Each entry
// is written, so the earlier contents of m do not matter.
void MirrorReflection::CalculateReflectionMatrix(engine::Matrix4x4& m, const engine::Vector4& p) {
  // glm indexes [column][row].
  m[0][0] = 1.0f - 2.0f * p[0] * p[0];
  m[1][0] = -2.0f * p[0] * p[1];
  m[2][0] = -2.0f * p[0] * p[2];
  m[3][0] = -2.0f * p[3] * p[0];

  m[0][1] = -2.0f * p[1] * p[0];
  m[1][1] = 1.0f - 2.0f * p[1] * p[1];
  m[2][1] = -2.0f * p[1] * p[2];
  m[3][1] = -2.0f * p[3] * p[1];

  m[0][2] = -2.0f * p[2] * p[0];
  m[1][2] = -2.0f * p[2] * p[1];
  m[2][2] = 1.0f - 2.0f * p[2] * p[2];
  m[3][2] = -2.0f * p[3] * p[2];

  m[0][3] = 0.0f;
  m[1][3] = 0.0f;
  m[2][3] = 0.0f;
  m[3][3] = 1.0f;
}

engine::Vector4 MirrorReflection::CameraSpacePlane(const engine::Camera& camera,
                                                   const engine::Vector3& pos,
                                                   const engine::Vector3& normal,
                                                   float sideSign) const {
  const engine::Vector3 offsetPos = pos + normal * m_ClipPlaneOffset;
  const engine::Matrix4x4 m = camera.worldToCameraMatrix();
  const engine::Vector3 cpos{m * engine::Vector4{offsetPos, 1.0f}};
  // The w of 0 leaves translation out of the direction, while the point above takes it in with w
  // 1.
  const engine::Vector3 cnormal =
      glm::normalize(engine::Vector3{m * engine::Vector4{normal, 0.0f}}) * sideSign;
  // The last term makes the plane equation 0 at cpos: with cpos (0, -1, -5) and cnormal (0, 1, 0)
  // it is 1. A sideSign of -1 flips all four numbers, which is the same plane facing the other
  // way.
  return {cnormal, -glm::dot(cpos, cnormal)};
}
