#include "platform/window/shadow_map.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/app/quality_settings.hpp"
#include "platform/core/debug_log.hpp"

namespace engine {
namespace {

constexpr int kHighResolution = 2048;
// Beyond this a software renderer spends more on the map than on the frame.
constexpr int kLargestResolution = 4096;
// How far the sun's eye stands back from the focus, and the depth it covers:
// room for the tallest building in front of the focus and the ground behind.
constexpr float kSunDistance = 80.0f;
constexpr float kSunDepth = 160.0f;

// Casters write depth only; the instance layout is the scene shader's.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

constexpr const char* kFragmentShader = R"(#version 330 core
void main() {}
)";

}  // namespace

int ShadowResolution(const QualityState* quality) {
  if (!quality) return kHighResolution;
  return std::clamp(quality->level().shadowResolution, 0, kLargestResolution);
}

Matrix4x4 SunViewProjection(const Vector3& sunDirection, const Vector3& focus, float halfExtent,
                            int size) {
  const Vector3 direction = glm::normalize(sunDirection);
  const Vector3 up =
      std::abs(direction.y) > 0.99f ? Vector3{0.0f, 0.0f, 1.0f} : Vector3{0.0f, 1.0f, 0.0f};
  Matrix4x4 view = glm::lookAt(focus - direction * kSunDistance, focus, up);
  // Whole texels: move the view so that the focus lands on the texel grid.
  const float texel = 2.0f * halfExtent / static_cast<float>(std::max(size, 1));
  const Vector4 centre = view * Vector4{focus, 1.0f};
  const Vector3 snap{std::round(centre.x / texel) * texel - centre.x,
                     std::round(centre.y / texel) * texel - centre.y, 0.0f};
  view = glm::translate(Matrix4x4{1.0f}, snap) * view;
  const Matrix4x4 projection =
      glm::ortho(-halfExtent, halfExtent, -halfExtent, halfExtent, 0.5f, kSunDepth);
  return projection * view;
}

ShadowMap::ShadowMap()
    : framebuffer_(gl::MakeFramebuffer()),
      depth_(gl::MakeTexture()),
      keptFramebuffer_(gl::MakeFramebuffer()),
      kept_(gl::MakeTexture()) {
  std::string error;
  program_ = gl::BuildProgram(kVertexShader, kFragmentShader, error);
  if (!program_) {
    Debug::LogError("ShadowMap: the casters' shader does not build: " + error);
  } else {
    viewProjection_ = glGetUniformLocation(program_.get(), "uViewProjection");
  }
  Allocate(1);
}

void ShadowMap::SetSize(int size) {
  size_ = std::max(0, size);
  Allocate(std::max(1, size_));
}

void ShadowMap::Allocate(int side) {
  if (side == allocated_) return;
  allocated_ = side;
  keptKey_.reset();
  for (const auto& [texture, framebuffer] :
       {std::pair{&depth_, &framebuffer_}, std::pair{&kept_, &keptFramebuffer_}}) {
    glBindTexture(GL_TEXTURE_2D, texture->get());
    // 16 bits step 2.4 mm over the sun's depth, finer than the polygon offset,
    // and the half-size map costs a software renderer less to fill and read.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, side, side, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Compared in the sampler: linear filtering then blends four texels' results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float far[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture->get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::BindCasters(const gl::Framebuffer& target, const Matrix4x4& sunViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.get());
  glViewport(0, 0, allocated_, allocated_);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both faces cast: thin paint and open quads have only one side.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(program_.get());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(sunViewProjection));
}

void ShadowMap::BeginStill(const Matrix4x4& sunViewProjection, std::uint64_t stillKey) {
  BindCasters(keptFramebuffer_, sunViewProjection);
  glClear(GL_DEPTH_BUFFER_BIT);
  keptKey_ = stillKey;
  stale_ = {{-1.0f, -1.0f}, {1.0f, 1.0f}};
}

void ShadowMap::CopyKept(const MapArea& area) {
  if (area.empty()) return;
  const float side = static_cast<float>(allocated_);
  // Whole texels round the area, one more each way for its edges' rasterisation.
  const auto texel = [side](float at, float outwards) {
    const float texels = (at * 0.5f + 0.5f) * side;
    const float whole = outwards < 0.0f ? std::floor(texels) - 1.0f : std::ceil(texels) + 1.0f;
    return static_cast<GLint>(std::clamp(whole, 0.0f, side));
  };
  const GLint left = texel(area.min.x, -1.0f);
  const GLint bottom = texel(area.min.y, -1.0f);
  const GLint right = texel(area.max.x, 1.0f);
  const GLint top = texel(area.max.y, 1.0f);
  if (left >= right || bottom >= top) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFramebuffer_.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_.get());
  glBlitFramebuffer(left, bottom, right, top, left, bottom, right, top, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
}

void ShadowMap::BeginMoving(const Matrix4x4& sunViewProjection, const MapArea& moving) {
  glDepthMask(GL_TRUE);
  CopyKept(stale_);
  stale_ = moving;
  BindCasters(framebuffer_, sunViewProjection);
}

void ShadowMap::EndCasters() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
