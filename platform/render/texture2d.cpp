/*
 * Stores a picture as one byte array, four bytes a pixel, and converts to and from float colours
 * on access. Reads outside the texture clamp to its edge, while writes there are dropped.
 * LoadImage checks the header, decodes, flips the rows and only then replaces size and pixels
 * together, so a failed load leaves the old picture in place.
 */
#include "platform/render/texture2d.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include <stb/stb_image.h>

#include "platform/core/debug_log.hpp"

namespace engine {
namespace {

int ClampSize(int size, const char* which) {
  if (size >= 1 && size <= Texture2D::kMaxSize) return size;
  const int clamped = std::clamp(size, 1, Texture2D::kMaxSize);
  Debug::LogError(fmt::format("Texture2D: {} {} is outside 1..{}, using {}", which, size,
                              Texture2D::kMaxSize, clamped));
  return clamped;
}

std::uint8_t ToByte(float channel) {
  if (!(channel > 0.0f)) return 0;  // also NaN
  // Rounds to nearest instead of truncating: 0.5 gives 127.5, stored as 128. The cap at 1 keeps
  // the result within a byte.
  return static_cast<std::uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
}

float ToChannel(std::uint8_t byte) { return static_cast<float>(byte) / 255.0f; }

}  // namespace

// The buffer size is computed from the clamped members, so width_ and height_ must stay declared
// before pixels_.
Texture2D::Texture2D(int width, int height)
    : width_(ClampSize(width, "width")),
      height_(ClampSize(height, "height")),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Row y starts y * width_ pixels in: in a texture 4 wide, (1, 2) is pixel 9, at byte 36.
  const std::uint8_t* pixel = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {ToChannel(pixel[0]), ToChannel(pixel[1]), ToChannel(pixel[2]), ToChannel(pixel[3])};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* pixel = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  pixel[0] = ToByte(color.r);
  pixel[1] = ToByte(color.g);
  pixel[2] = ToByte(color.b);
  pixel[3] = ToByte(color.a);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, int maxSide) {
  const auto fail = [this](std::string_view reason) {
    Debug::LogError(fmt::format("Texture2D.LoadImage(\"{}\"): {}", name_, reason));
    return false;
  };
  if (bytes.empty()) return fail("no data");
  // The decoder takes its length as an int, so a longer span must be refused before the cast
  // below.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return fail("the data is too large");
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  // The header first, so that a huge picture is refused before it is decoded.
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    return fail(fmt::format("not a picture ({})", stbi_failure_reason()));
  }
  // A caller can lower the limit through maxSide but not raise it above kMaxSize.
  const int limit = std::min(maxSide, kMaxSize);
  if (width < 1 || height < 1 || width > limit || height > limit) {
    return fail(fmt::format("{}x{} pixels is larger than {} a side", width, height, limit));
  }
  // The final 4 asks for RGBA output whatever the file holds, which the row size below relies on.
  // The deleter frees the buffer on every return path.
  std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
      stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
  if (!decoded) return fail(fmt::format("damaged picture ({})", stbi_failure_reason()));

  // Files store the top row first; textures keep the bottom row first.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    // With height 3, file rows 0, 1 and 2 land in rows 2, 1 and 0.
    std::memcpy(&pixels[static_cast<std::size_t>(height - 1 - row) * rowBytes],
                decoded.get() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  ++version_;
  return true;
}

}  // namespace engine
