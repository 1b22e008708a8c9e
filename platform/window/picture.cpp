#include "platform/window/picture.hpp"

#include <fmt/format.h>

#include <stb/stb_image_write.h>

#include "platform/core/debug_log.hpp"

namespace engine {

Color Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)) *
                            4;
  const auto channel = [&](std::size_t offset) {
    return static_cast<float>(rgba[index + offset]) / 255.0f;
  };
  return {channel(0), channel(1), channel(2), channel(3)};
}

bool WritePng(const Picture& picture, const std::filesystem::path& file) {
  const bool written = picture.width > 0 && picture.height > 0 &&
                       stbi_write_png(file.string().c_str(), picture.width, picture.height, 4,
                                      picture.rgba.data(), picture.width * 4) != 0;
  if (!written) {
    Debug::LogError(fmt::format("Screenshot: cannot write \"{}\"", file.string()));
  }
  return written;
}

}  // namespace engine
