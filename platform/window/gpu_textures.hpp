#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/material.hpp"
#include "platform/window/gl_resources.hpp"

namespace engine {

class RenderTexture;
class Texture2D;

/// An off-screen framebuffer that a camera draws into: a colour texture and,
/// when the render texture asks for one, a depth buffer.
struct RenderTarget {
  gl::Framebuffer framebuffer;
  gl::Texture color;
  gl::Renderbuffer depth;
  int width = 0;
  int height = 0;
};

/// The GPU side of the runtime's textures, for one GL context: pictures are
/// uploaded on first use and again whenever their version grows; render
/// textures get a framebuffer of their size. Entries are keyed by the
/// runtime's objects but hold them weakly: Collect frees those whose texture
/// is gone (or, for a render texture, released). Needs the context current.
class GpuTextures {
 public:
  GpuTextures();

  /// What a shader samples for `texture`: the picture, what a camera rendered
  /// into the render texture, or a white pixel for none and for a released
  /// render texture.
  [[nodiscard]] GLuint Resolve(const TextureBinding& texture);
  [[nodiscard]] GLuint Picture(const std::shared_ptr<Texture2D>& texture);
  /// The framebuffer for `texture`, made (cleared to transparent black) or
  /// remade at its current size; valid until the next Collect.
  [[nodiscard]] RenderTarget& Target(const std::shared_ptr<RenderTexture>& texture);
  /// Whether pictures blend their two nearest mipmap levels when minified
  /// (else they sample the nearer level); applies to those uploaded already.
  void SetBlendMipLevels(bool blend);
  [[nodiscard]] bool blendMipLevels() const { return blendMipLevels_; }
  /// A 1 x 1 white texture.
  [[nodiscard]] GLuint white() const { return white_.get(); }

  /// Frees what belongs to textures that are gone or released.
  void Collect();

 private:
  struct PictureEntry {
    std::weak_ptr<Texture2D> owner;
    gl::Texture texture;
    std::uint64_t version = 0;
  };
  struct TargetEntry {
    std::weak_ptr<RenderTexture> owner;
    RenderTarget target;
  };

  gl::Texture white_;
  bool blendMipLevels_ = true;
  std::unordered_map<const Texture2D*, PictureEntry> pictures_;
  std::unordered_map<const RenderTexture*, TargetEntry> targets_;
};

}  // namespace engine
