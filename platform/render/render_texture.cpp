/*
 * Holds a texture's size, depth bits and created flag: the constructor replaces bad values with
 * usable ones and logs a warning, while Create and Release only switch the flag.
 */
#include "platform/render/render_texture.hpp"

#include <fmt/format.h>

#include "platform/core/debug_log.hpp"

namespace engine {
namespace {

int CheckedSize(int size, const char* what) {
  if (size >= 1) return size;
  Debug::LogWarning(fmt::format("RenderTexture {} {} is not positive; using 1", what, size));
  return 1;
}

int CheckedDepth(int depth) {
  // Other values are not rounded to the nearest: 8 and 48 both become 24.
  if (depth == 0 || depth == 16 || depth == 24 || depth == 32) return depth;
  Debug::LogWarning(
      fmt::format("RenderTexture depth {} is not one of 0, 16, 24, 32; using 24", depth));
  return 24;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(CheckedSize(width, "width")),
      height_(CheckedSize(height, "height")),
      depth_(CheckedDepth(depth)) {}

bool RenderTexture::Create() {
  created_ = true;
  return true;
}

void RenderTexture::Release() { created_ = false; }

}  // namespace engine
