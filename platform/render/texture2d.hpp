#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/render/color.hpp"

namespace engine {

/// A picture in memory: RGBA, 8 bits a channel, rows from the bottom up so
/// that (0, 0) is the lower left pixel, as a GPU texture is addressed. Shared
/// between its users (sprites, materials) through std::shared_ptr.
///
/// Pixels change in memory at once; `version` tells a front end when to upload
/// them again: LoadImage bumps it, SetPixel waits for Apply.
class Texture2D {
 public:
  /// Largest width or height, here and for decoded pictures.
  static constexpr int kMaxSize = 16384;

  /// A texture of clear pixels (0, 0, 0, 0). Sizes outside 1..kMaxSize are
  /// clamped to it (logged).
  explicit Texture2D(int width = 2, int height = 2);

  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

  /// The pixel; coordinates outside the texture are clamped to its edge.
  [[nodiscard]] Color GetPixel(int x, int y) const;
  /// Channels are clamped to 0..1 and rounded to 8 bits; outside the texture
  /// nothing happens.
  void SetPixel(int x, int y, const Color& color);
  /// width × height × 4 bytes, RGBA, bottom row first.
  [[nodiscard]] const std::vector<std::uint8_t>& pixelData() const { return pixels_; }

  /// Replaces size and pixels with a decoded PNG, JPEG, BMP, TGA or GIF file
  /// (first frame). On anything else (not a picture, damaged, too large) it
  /// logs an error naming the texture and returns false; the texture is then
  /// unchanged. A picture wider or taller than `maxSide` counts as too large
  /// and is refused before it is decoded.
  bool LoadImage(std::span<const std::uint8_t> bytes, int maxSide = kMaxSize);

  /// Marks the pixels for upload (after SetPixel).
  void Apply() { ++version_; }
  /// Grows on every upload-worthy change.
  [[nodiscard]] std::uint64_t version() const { return version_; }

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
