#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

/// A flat surface that shows a live reflection. Just before a camera draws
/// the surface, a hidden camera mirrored in the surface's plane (through this
/// object's position, its up direction as normal) renders the scene into a
/// square texture, which the surface's materials receive as "_ReflectionTex".
/// One reflection camera per viewing camera; all share the texture. No mirror
/// renders its reflection while any reflection is rendering.
class MirrorReflection : public engine::Component {
 public:
  static constexpr const char* kReflectionTexture = "_ReflectionTex";
  /// The layer never drawn in a reflection (the mirrors' own layer).
  static constexpr int kHiddenLayer = 4;

  /// Per-pixel lights off while the reflection renders.
  bool m_DisablePixelLights = true;
  /// Width and height of the reflection texture; a change re-creates it at the next render.
  std::int32_t m_TextureSize = 256;
  /// How far the reflection and clip planes are pushed along the normal.
  float m_ClipPlaneOffset = 0.07f;
  /// Layers drawn in the reflection (all unless set); kHiddenLayer never is.
  int m_ReflectLayers = -1;

  [[nodiscard]] const std::shared_ptr<engine::RenderTexture>& reflectionTexture() const {
    return m_ReflectionTexture;
  }
  /// The reflection camera made for `viewer`, or nullptr.
  [[nodiscard]] engine::Camera* ReflectionCameraFor(const engine::Camera& viewer) const;

  /// The reflection across the plane (nx, ny, nz, d) with a unit normal.
  static void CalculateReflectionMatrix(engine::Matrix4x4& matrix, const engine::Vector4& plane);
  /// The plane through `pos` (pushed by the clip offset) with `normal`, in the
  /// camera's space, facing `sideSign`.
  [[nodiscard]] engine::Vector4 CameraSpacePlane(const engine::Camera& camera,
                                                 const engine::Vector3& pos,
                                                 const engine::Vector3& normal,
                                                 float sideSign) const;
  [[nodiscard]] static float sgn(float value);

  void OnWillRenderObject() override;
  void OnDisable() override;

 private:
  /// Makes sure the texture and `viewer`'s reflection camera exist.
  engine::Camera& CreateMirrorObjects(engine::Camera& viewer);
  static void UpdateCameraModes(const engine::Camera& src, engine::Camera* dest);
  void ReleaseTexture();

  std::map<std::uint64_t, engine::Ref<engine::Camera>> m_ReflectionCameras;  // by viewer id
  std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;
  std::int32_t m_OldReflectionTextureSize = 0;
  static inline bool s_InsideRendering = false;
};
