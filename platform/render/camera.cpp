/*
 * Turns a camera's settings and its object's pose into matrices, and converts points between world
 * and screen with them. A world point passes through worldToCameraMatrix, then projectionMatrix,
 * then the scaling to pixels; ScreenToWorldPoint goes back the same way. Matrices are computed on
 * each call unless one was set, so changes of pose, target size or clip distances take effect at
 * once. Enabling adds the camera to the RenderSystem and disabling removes it.
 */
#include "platform/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/render_system.hpp"

namespace engine {
namespace {

constexpr float kMinNearClip = 0.01f;
constexpr float kMinClipGap = 0.01f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinFieldOfView = 1e-5f;

// Gives -1, 0 or 1; zero stays zero, so a plane with no x or y part picks the middle of that axis.
float Sign(float value) { return static_cast<float>((value > 0.0f) - (value < 0.0f)); }

}  // namespace

Camera* Camera::main() {
  for (GameObject* object : Engine::Current().FindGameObjectsWithTag(kMainCameraTag)) {
    for (Camera* camera : object->GetComponents<Camera>()) {
      if (camera->isActiveAndEnabled()) return camera;
    }
  }
  return nullptr;
}

Camera* Camera::current() {
  const RenderSystem* system = Engine::Current().FindSystem<RenderSystem>();
  return system ? system->current() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  const RenderSystem* system = Engine::Current().FindSystem<RenderSystem>();
  return system ? system->cameras() : std::vector<Camera*>{};
}

void Camera::SetFieldOfView(float degrees) {
  fieldOfView_ = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

void Camera::SetAspect(float aspect) {
  // Zero, negative, infinite and NaN values are ignored and leave the earlier aspect in force.
  if (aspect > 0.0f && std::isfinite(aspect)) aspect_ = aspect;
}

void Camera::SetNearClipPlane(float distance) {
  nearClipPlane_ = std::max(kMinNearClip, distance);
  // Far is pushed along when near passes it: near 2000 with far 1000 makes far 2000.01. Equal
  // distances would make the projection divide by zero.
  farClipPlane_ = std::max(farClipPlane_, nearClipPlane_ + kMinClipGap);
}

void Camera::SetFarClipPlane(float distance) {
  // Here near stays put and far gives way: with near at 0.3, asking for 0.1 gives 0.31.
  farClipPlane_ = std::max(distance, nearClipPlane_ + kMinClipGap);
}

int Camera::pixelWidth() const {
  if (targetTexture_) return targetTexture_->width();
  return gameObject().scene()->engine().System<RenderSystem>().screenWidth();
}

int Camera::pixelHeight() const {
  if (targetTexture_) return targetTexture_->height();
  return gameObject().scene()->engine().System<RenderSystem>().screenHeight();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (projection_) return *projection_;
  const float ratio = aspect();
  if (orthographic_) {
    const float size = orthographicSize_;
    // Size is half the height, so size 5 at ratio 2 spans -10..10 across and -5..5 up.
    return glm::orthoRH_NO(-size * ratio, size * ratio, -size, size, nearClipPlane_, farClipPlane_);
  }
  return glm::perspectiveRH_NO(glm::radians(fieldOfView_), ratio, nearClipPlane_, farClipPlane_);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (worldToCamera_) return *worldToCamera_;
  const Transform& pose = transform();
  const Matrix4x4 cameraToWorld =
      glm::translate(Matrix4x4{1.0f}, pose.position()) * glm::mat4_cast(pose.rotation());
  // The flip is applied last, in camera space. With the object at z = 5 and no rotation, a point
  // at z = 8 is 3 ahead and becomes -3.
  return glm::scale(Matrix4x4{1.0f}, Vector3{1.0f, 1.0f, -1.0f}) * glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::CalculateObliqueMatrix(const Vector4& clipPlane) const {
  // Lengyel's oblique near plane: the clip-space corner opposite the plane is
  // pulled back into camera space, and the plane is scaled so that corner
  // stays on the far plane; the depth row becomes plane minus the w row.
  Matrix4x4 projection = projectionMatrix();
  const Vector4 corner =
      glm::inverse(projection) * Vector4{Sign(clipPlane.x), Sign(clipPlane.y), 1.0f, 1.0f};
  const float reach = glm::dot(clipPlane, corner);
  // A corner lying on the plane gives a reach of about zero, and the division below would blow up.
  if (std::abs(reach) < 1e-12f || !std::isfinite(reach)) return projection;
  // The corner now gives 2 against the plane and 1 against the w row, so its depth is 2 - 1 = 1,
  // the far plane. A point on the plane gives 0 - w, which is depth -1.
  const Vector4 scaled = clipPlane * (2.0f / reach);
  for (int column = 0; column < 4; ++column) {
    projection[column][2] = scaled[column] - projection[column][3];
  }
  return projection;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
  const Vector4 view = worldToCameraMatrix() * Vector4{position, 1.0f};
  const Vector4 clip = projectionMatrix() * view;
  // The z returned below is the distance ahead, not this clip depth, so the result can be fed
  // straight to ScreenToWorldPoint.
  const Vector2 ndc = Vector2{clip} / clip.w;
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (ndc.y + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), -view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
  // Unproject the pixel's ray at the near and far planes in camera space, then
  // walk along it to the asked distance; this holds for any projection.
  const Vector2 ndc{position.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f,
                    position.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f};
  const Matrix4x4 clipToCamera = glm::inverse(projectionMatrix());
  const auto unproject = [&](float depth) {
    const Vector4 point = clipToCamera * Vector4{ndc, depth, 1.0f};
    return Vector3{point} / point.w;
  };
  const Vector3 nearPoint = unproject(-1.0f);
  const Vector3 farPoint = unproject(1.0f);
  // The share of the way from near to far: with planes at 0.3 and 1000, distance 10 gives -9.7 /
  // -999.7, about 0.0097. Distances outside the planes extend the same line.
  const float along = (-position.z - nearPoint.z) / (farPoint.z - nearPoint.z);
  const Vector3 view = nearPoint + (farPoint - nearPoint) * along;
  return Vector3{glm::inverse(worldToCameraMatrix()) * Vector4{view, 1.0f}};
}

void Camera::Render() { gameObject().scene()->engine().System<RenderSystem>().RenderCamera(*this); }

void Camera::OnEnable() { gameObject().scene()->engine().System<RenderSystem>().Add(*this); }

void Camera::OnDisable() {
  // Looked up with FindSystem because the render system may be absent, and then there is nothing
  // to leave.
  if (auto* system = gameObject().scene()->engine().FindSystem<RenderSystem>()) {
    system->Remove(*this);
  }
}

}  // namespace engine
