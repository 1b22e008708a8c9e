/*
 * Turns the engine's textures into OpenGL texture names, uploading pictures and building render
 * targets when they are first asked for. Both caches are keyed by the texture's address and hold
 * it weakly, so an entry neither keeps its texture alive nor trusts the address alone. Resolve
 * picks the cache for a binding and falls back to a white texel; Picture uploads again when the
 * version changes, Target rebuilds when the size changes. Collect frees what the engine has let
 * go. These calls need a current GL context.
 */
#include "platform/window/gpu_textures.hpp"

#include <fmt/format.h>

#include <array>

#include "platform/core/debug_log.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/render/texture2d.hpp"

namespace engine {
namespace {

// Both choices read mip levels, so switching between them needs no new upload: the first blends
// the two nearest levels, the second takes the nearer one.
GLint MinifyingFilter(bool blendMipLevels) {
  return blendMipLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

// Leaves `texture` bound to the active texture unit.
void Upload(GLuint texture, int width, int height, const std::uint8_t* pixels, GLint minifying,
            GLint magnifying = GL_LINEAR) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Both sides keep the bottom row first.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnifying);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minifying);
  // A mipmapped filter needs the whole chain of levels, and the upload replaces only level 0, so
  // the chain is made anew each time.
  if (minifying != GL_LINEAR && minifying != GL_NEAREST) glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace

GpuTextures::GpuTextures() : white_(gl::MakeTexture()) {
  const std::array<std::uint8_t, 4> pixel{255, 255, 255, 255};
  // One texel reads the same filtered or not; unfiltered, the software
  // renderer reads it once instead of four times for each pixel of a plain
  // panel, which every UI rectangle without a picture is drawn with.
  Upload(white_.get(), 1, 1, pixel.data(), GL_NEAREST, GL_NEAREST);
}

// An empty binding, a null pointer or a render texture that is not created gives the white texel,
// so the caller has a texture to bind in each case.
GLuint GpuTextures::Resolve(const TextureBinding& texture) {
  if (const auto* picture = std::get_if<std::shared_ptr<Texture2D>>(&texture);
      picture && *picture) {
    return Picture(*picture);
  }
  if (const auto* target = std::get_if<std::shared_ptr<RenderTexture>>(&texture);
      target && *target && (*target)->IsCreated()) {
    return Target(*target).color.get();
  }
  return white();
}

GLuint GpuTextures::Picture(const std::shared_ptr<Texture2D>& texture) {
  PictureEntry& entry = pictures_[texture.get()];
  // A live weak owner at this address is this texture; an expired one was an
  // earlier texture that happened to live here.
  if (entry.owner.expired()) entry = PictureEntry{texture, gl::MakeTexture(), 0};
  if (entry.version != texture->version()) {
    Upload(entry.texture.get(), texture->width(), texture->height(), texture->pixelData().data(),
           MinifyingFilter(blendMipLevels_));
    entry.version = texture->version();
  }
  return entry.texture.get();
}

// Pictures uploaded later read the stored setting; those already uploaded are changed here.
void GpuTextures::SetBlendMipLevels(bool blend) {
  if (blend == blendMipLevels_) return;
  blendMipLevels_ = blend;
  for (const auto& [key, entry] : pictures_) {
    glBindTexture(GL_TEXTURE_2D, entry.texture.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinifyingFilter(blend));
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

// The reference points into the cache, so it must not be kept across Collect.
RenderTarget& GpuTextures::Target(const std::shared_ptr<RenderTexture>& texture) {
  TargetEntry& entry = targets_[texture.get()];
  RenderTarget& target = entry.target;
  if (!entry.owner.expired() && target.width == texture->width() &&
      target.height == texture->height()) {
    return target;
  }
  entry.owner = texture;
  // The old handles delete their GL objects as the new ones move in.
  target = RenderTarget{
      gl::MakeFramebuffer(), gl::MakeTexture(), {}, texture->width(), texture->height()};
  glBindTexture(GL_TEXTURE_2D, target.color.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color.get(),
                         0);
  // A depth of 0 gets no depth buffer, 16 gets 16 bits, and any other positive depth, such as 32,
  // gets 24.
  if (texture->depth() > 0) {
    target.depth = gl::MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth.get());
    glRenderbufferStorage(GL_RENDERBUFFER,
                          texture->depth() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                          target.width, target.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              target.depth.get());
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Debug::LogError(fmt::format("RenderTexture \"{}\" ({}x{}): the driver refused its framebuffer",
                                texture->name(), target.width, target.height));
  }
  // Storage made without pixels has undefined contents; clearing makes a target sampled before its
  // first draw read as transparent black.
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return target;
}

void GpuTextures::Collect() {
  std::erase_if(pictures_, [](const auto& entry) { return entry.second.owner.expired(); });
  std::erase_if(targets_, [](const auto& entry) {
    // The lock holds the texture while it is asked; a released one loses its GL objects though its
    // owner still lives.
    const auto owner = entry.second.owner.lock();
    return !owner || !owner->IsCreated();
  });
}

}  // namespace engine
