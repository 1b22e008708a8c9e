#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/color.hpp"
#include "platform/render/render_texture.hpp"

namespace engine {

/// What a camera does with its target before drawing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A view of the scene from its object's pose. Camera space follows OpenGL:
/// x right, y up, looking down -z, so a point in front of the camera has a
/// negative camera-space z; projections map the view volume to -1..1 on
/// every axis (near plane at z = -1). Screen points are in pixels from the
/// lower-left corner, with z the distance in front of the camera in world units.
///
/// Every enabled camera renders once a frame (see RenderSystem); Render()
/// renders one more time on request, also when the camera is disabled.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  /// The first enabled camera on an active object tagged "MainCamera" (in
  /// creation order), or nullptr.
  [[nodiscard]] static Camera* main();
  /// The camera rendering right now (inside OnWillRenderObject), or nullptr.
  [[nodiscard]] static Camera* current();
  /// Every enabled camera, in render order.
  [[nodiscard]] static std::vector<Camera*> allCameras();

  [[nodiscard]] bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  /// Half the height of the orthographic view, in world units.
  [[nodiscard]] float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  /// Vertical field of view of the perspective view in degrees (kept within 0..179).
  [[nodiscard]] float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  /// Width over height: the target's unless set; ResetAspect follows the target again.
  [[nodiscard]] float aspect() const;
  void SetAspect(float aspect);
  void ResetAspect() { aspect_.reset(); }
  /// Clip distances in world units; near stays at least 0.01 and far beyond near.
  [[nodiscard]] float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance);
  [[nodiscard]] float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance);

  [[nodiscard]] CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  [[nodiscard]] const Color& backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
  /// Bit i set: objects on layer i are drawn. -1 draws every layer.
  [[nodiscard]] int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  /// Cameras render in increasing depth (after those with a target texture).
  [[nodiscard]] float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  /// Null draws to the screen; the camera shares the texture's ownership.
  [[nodiscard]] const std::shared_ptr<RenderTexture>& targetTexture() const {
    return targetTexture_;
  }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
    targetTexture_ = std::move(texture);
  }
  /// Size of what the camera draws into: the target texture, else the screen.
  [[nodiscard]] int pixelWidth() const;
  [[nodiscard]] int pixelHeight() const;

  /// From the settings above, unless set: a set matrix stays until reset.
  [[nodiscard]] Matrix4x4 projectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& matrix) { projection_ = matrix; }
  void ResetProjectionMatrix() { projection_.reset(); }
  /// The inverse of the transform's position and rotation (scale ignored),
  /// with z flipped to look down -z; unless set: a set matrix stays until reset.
  [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
  void SetWorldToCameraMatrix(const Matrix4x4& matrix) { worldToCamera_ = matrix; }
  void ResetWorldToCameraMatrix() { worldToCamera_.reset(); }
  /// The projection with its near plane replaced by `clipPlane` (camera
  /// space, (n, d) keeping dot(n, p) + d >= 0): points on the plane map to
  /// depth -1 and points behind it are clipped. x and y are unchanged. A
  /// plane through the eye cannot be a near plane: the projection comes back as is.
  [[nodiscard]] Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

  [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& position) const;
  /// The world point seen at screen point (x, y) at distance z in front of the camera.
  [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& position) const;

  /// Renders this camera now: OnWillRenderObject on every renderer it sees.
  void Render();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float fieldOfView_ = 60.0f;
  std::optional<float> aspect_;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 0.0f};
  int cullingMask_ = -1;
  float depth_ = 0.0f;
  std::shared_ptr<RenderTexture> targetTexture_;
  std::optional<Matrix4x4> projection_;
  std::optional<Matrix4x4> worldToCamera_;
};

}  // namespace engine
