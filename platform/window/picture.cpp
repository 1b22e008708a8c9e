/*
 * Reads single pixels of a captured picture and saves it as a PNG. WritePng checks the buffer's
 * size, encodes the whole image into memory, and only then hands the bytes to WriteFile, so a
 * failed encoding leaves an existing file untouched. Failures come back as false with a reason in
 * `error`.
 */
#include "platform/window/picture.hpp"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

void AppendBytes(void* context, void* data, int size) {
  auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), begin, begin + size);
}

/// Writes all of `bytes` to `file`; false with the system's reason.
bool WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
  std::FILE* stream = std::fopen(file.c_str(), "wb");
  if (!stream) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  // Kept now, since fclose may overwrite errno before the message is made.
  const int writeError = errno;
  // A full disk may show only when the buffered rest is flushed on closing.
  const bool closed = std::fclose(stream) == 0;
  if (written && closed) return true;
  error = std::strerror(written ? errno : writeError);
  // A cut-off picture is no picture; a device written to stays.
  std::error_code ignored;
  if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
  return false;
}

}  // namespace

Color Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  // Widened before multiplying so that large pictures do not overflow int; with width 100, pixel
  // (3, 2) starts at (2 * 100 + 3) * 4 = 812.
  const std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)) *
                            4;
  const auto channel = [&](std::size_t offset) {
    return static_cast<float>(rgba[index + offset]) / 255.0f;
  };
  return {channel(0), channel(1), channel(2), channel(3)};
}

bool WritePng(const Picture& picture, const std::filesystem::path& file, std::string& error) {
  // The encoder reads height rows of width * 4 bytes without knowing the buffer's length, so a
  // mismatch must stop here.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() !=
          static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
    error = "the picture has no pixels to write";
    return false;
  }
  std::vector<std::uint8_t> png;
  if (stbi_write_png_to_func(AppendBytes, &png, picture.width, picture.height, 4,
                             picture.rgba.data(), picture.width * 4) == 0) {
    error = "the PNG encoder failed";
    return false;
  }
  return WriteFile(file, png, error);
}

}  // namespace engine
