/*
 * Checks engine::WritePng by writing small pictures into temporary folders. One test reads the
 * file back through Texture2D::LoadImage, so the encoder is held against the engine's own decoder;
 * the others make writing fail and compare the error text word for word. Each test has its own
 * folder, and TwoPixels gives them a picture with one opaque and one half-transparent pixel.
 */
#include "platform/window/picture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/texture2d.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

/// Two by one pixels: red, then half-transparent blue.
engine::Picture TwoPixels() { return {2, 1, {255, 0, 0, 255, 0, 0, 255, 128}}; }

TEST(WritePng, WritesAPictureThatReadsBack) {
  testing_support::TempFolder folder{"picture"};
  const auto file = folder / "two.png";
  // The path is taken already, so the write has to replace a file and not just create one.
  testing_support::WriteFileBytes(file, "an older file in the way");
  std::string error;
  ASSERT_TRUE(engine::WritePng(TwoPixels(), file, error)) << error;
  const std::string bytes = testing_support::ReadFileBytes(file);
  engine::Texture2D reread;
  ASSERT_TRUE(
      reread.LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
  ASSERT_EQ(reread.width(), 2);
  ASSERT_EQ(reread.height(), 1);
  EXPECT_EQ(reread.GetPixel(0, 0), engine::Color::red());
  // Alpha is stored as a byte and read as a fraction: 128 / 255 is about 0.502.
  EXPECT_NEAR(reread.GetPixel(1, 0).a, 128.0f / 255.0f, 1e-6f);
}

TEST(WritePng, TellsWhyItCannotWrite) {
  testing_support::TempFolder folder{"picture"};
  // A 4 x 4 picture needs 4 * 4 * 4 = 64 bytes; the last case has 4 and is refused with the same
  // words as an empty one. The first two reasons are the system's own error texts.
  const struct {
    const char* name;
    std::filesystem::path file;
    engine::Picture picture;
    const char* reason;
  } cases[] = {
      {"a missing folder", folder / "missing" / "shot.png", TwoPixels(),
       "No such file or directory"},
      {"a folder in the file's place", folder.path(), TwoPixels(), "Is a directory"},
      {"no pixels", folder / "empty.png", engine::Picture{}, "the picture has no pixels to write"},
      {"fewer pixels than its size", folder / "short.png", engine::Picture{4, 4, {1, 2, 3, 4}},
       "the picture has no pixels to write"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    std::string error;
    EXPECT_FALSE(engine::WritePng(test.picture, test.file, error));
    EXPECT_EQ(error, test.reason);
  }
  // Pictures refused for their pixels must not leave an empty or cut-off file behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "empty.png"));
  EXPECT_FALSE(std::filesystem::exists(folder / "short.png"));
}

TEST(WritePng, TellsAFullDisk) {
  // The bytes fit the stream's buffer: the failure shows only when it is flushed.
  const std::filesystem::path full = "/dev/full";
  if (!std::filesystem::exists(full)) GTEST_SKIP() << "this system has no /dev/full";
  std::string error;
  EXPECT_FALSE(engine::WritePng(TwoPixels(), full, error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_TRUE(std::filesystem::exists(full)) << "a device is not a cut-off picture to remove";
}

}  // namespace
