#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/color.hpp"

namespace engine {

/// A captured frame: RGBA, 8 bits a channel, the top row first, as picture
/// files keep it.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  /// The pixel `x` from the left and `y` from the top; outside reads clear black.
  [[nodiscard]] Color At(int x, int y) const;
};

/// Writes the picture as a PNG file, creating or replacing it; false, with
/// the reason in `error` (the system's, such as "Permission denied"), when it
/// cannot. A regular file that could not be written whole is removed.
bool WritePng(const Picture& picture, const std::filesystem::path& file, std::string& error);

}  // namespace engine
