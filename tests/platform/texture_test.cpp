/*
 * Checks the path of a picture from encoded bytes to pixels, sprites and file requests. A tiny PNG
 * is built in memory, decoded into a texture and read back pixel by pixel; the same bytes also go
 * through a file on disk. Failures are judged by what the log holds and by the texture being
 * unchanged, and the version number tells whether new pixels have been published.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "platform/app/file_request.hpp"
#include "platform/app/files.hpp"
#include "platform/render/texture2d.hpp"
#include "platform/ui/sprite.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Color;
using engine::Texture2D;

constexpr std::uint8_t kRed[4] = {255, 0, 0, 255};
constexpr std::uint8_t kGreen[4] = {0, 255, 0, 255};
constexpr std::uint8_t kBlue[4] = {0, 0, 255, 255};
constexpr std::uint8_t kHalfWhite[4] = {255, 255, 255, 128};

/// A 2x2 PNG, top row first as files store it: red, green / blue, half-clear white.
std::vector<std::uint8_t> SmallPng() {
  // Pixels are appended row by row in file order, so the first two form the top row and each row
  // is 2 * 4 = 8 bytes long.
  std::vector<std::uint8_t> pixels;
  for (const std::uint8_t* pixel : {kRed, kGreen, kBlue, kHalfWhite}) {
    pixels.insert(pixels.end(), pixel, pixel + 4);
  }
  std::vector<std::uint8_t> png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        // The writer takes a plain function pointer, so the lambda can capture nothing and the
        // output vector travels through context. Appending keeps the result right even if the data
        // comes in several pieces.
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
      },
      &png, 2, 2, 4, pixels.data(), 2 * 4);
  return png;
}

// Taking the array by reference fixes its length at 4 when compiling. A byte of 128 becomes 128 /
// 255, about 0.502.
Color ColorOf(const std::uint8_t (&pixel)[4]) {
  return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}

class TextureTest : public testing_support::TestWorld {};

TEST_F(TextureTest, LoadImageKeepsTheBottomRowFirst) {
  Texture2D texture;
  texture.SetName("plate");
  const std::uint64_t before = texture.version();
  ASSERT_TRUE(texture.LoadImage(SmallPng()));
  EXPECT_EQ(texture.width(), 2);
  EXPECT_EQ(texture.height(), 2);
  EXPECT_GT(texture.version(), before);
  struct Case {
    int x;
    int y;
    Color expected;
  };
  // Row 0 is the bottom, so red, first in the file, is found at y = 1 and blue at y = 0.
  // Coordinates outside go to the nearest edge on each axis: (-5, 9) reads (0, 1) and (7, -1)
  // reads (1, 0).
  const Case cases[] = {{0, 1, ColorOf(kRed)},       {1, 1, ColorOf(kGreen)},
                        {0, 0, ColorOf(kBlue)},      {1, 0, ColorOf(kHalfWhite)},
                        {-5, 9, ColorOf(kRed)},  // outside: clamped to the edge
                        {7, -1, ColorOf(kHalfWhite)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(texture.GetPixel(c.x, c.y), c.expected);
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(TextureTest, WhatIsNotAPictureFailsAndLeavesTheTextureAsItWas) {
  const std::vector<std::uint8_t> png = SmallPng();
  const std::string text = "This is a note, not a picture.\n";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
  };
  // Half a PNG still begins with the PNG signature, so it is told apart from data that was never a
  // picture and gets a different message.
  const Case cases[] = {
      {"a text file", {text.begin(), text.end()}, "not a picture"},
      {"nothing", {}, "no data"},
      {"a PNG cut short",
       {png.begin(), png.begin() + static_cast<long>(png.size() / 2)},
       "damaged picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // The size and the red pixel both differ from anything a load could leave behind, so even a
    // partial overwrite would show.
    Texture2D texture(3, 1);
    texture.SetName("avatar");
    texture.SetPixel(2, 0, Color::red());
    const std::vector<std::uint8_t> pixels = texture.pixelData();
    const std::uint64_t version = texture.version();
    EXPECT_FALSE(texture.LoadImage(c.bytes));
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 1);
    EXPECT_EQ(texture.pixelData(), pixels);
    EXPECT_EQ(texture.version(), version);
    // Must be an ASSERT, because the next line reads entry 0.
    ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    const std::string message = log.Texts(engine::LogLevel::Error)[0];
    EXPECT_NE(message.find("Texture2D.LoadImage(\"avatar\")"), std::string::npos) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST_F(TextureTest, SetPixelRoundsClampsAndWaitsForApply) {
  Texture2D texture(2, 2);
  EXPECT_EQ(texture.GetPixel(1, 1), Color::clear());
  const std::uint64_t version = texture.version();
  // Channels are clamped to 0..1 and stored as bytes: 2 becomes 1, -1 becomes 0, and 0.5 * 255 =
  // 127.5 rounds up to 128.
  texture.SetPixel(1, 1, {2.0f, -1.0f, 0.5f, 1.0f});
  // Unlike GetPixel, writing does not clamp the position. If it did, this white would land on (1,
  // 1) and the next check would fail.
  texture.SetPixel(5, 5, Color::white());  // outside: ignored
  EXPECT_EQ(texture.GetPixel(1, 1), (Color{1.0f, 0.0f, 128.0f / 255.0f, 1.0f}));
  // The new colour can be read back at once, but the version moves only with Apply, so a reader
  // that watches the version sees several edits as one change.
  EXPECT_EQ(texture.version(), version);
  texture.Apply();
  EXPECT_GT(texture.version(), version);
  // 2 by 2 pixels of 4 bytes each.
  EXPECT_EQ(texture.pixelData().size(), 16u);
}

TEST_F(TextureTest, SizesOutsideTheLimitsAreClamped) {
  // Both sides are out of range, one too small and one too large, and each is reported by itself,
  // hence two errors.
  Texture2D texture(0, Texture2D::kMaxSize + 1);
  EXPECT_EQ(texture.width(), 1);
  EXPECT_EQ(texture.height(), Texture2D::kMaxSize);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
}

TEST_F(TextureTest, SpriteOfAWholeTextureWithItsPivotInTheCorner) {
  auto texture = std::make_shared<Texture2D>(64, 32);
  texture->SetName("avatar.png");
  auto sprite = engine::Sprite::Create(texture, {0, 0, 64, 32}, {0, 0}, 100.0f);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture(), texture);
  EXPECT_EQ(sprite->pivot(), (engine::Vector2{0, 0}));
  EXPECT_EQ(sprite->name(), "avatar.png");
  // With no pivot given the sprite takes the middle. The result is in pixels, half of 64 by 32,
  // and not a fraction of the rect.
  EXPECT_EQ(engine::Sprite::Create(texture, {0, 0, 64, 32})->pivot(), (engine::Vector2{32, 16}));

  struct Case {
    const char* name;
    std::shared_ptr<Texture2D> texture;
    engine::Rect rect;
    float pixelsPerUnit;
  };
  // Each case breaks one rule. The second starts at x = 32 and is 64 wide, so it would end at 96
  // in a texture 64 wide.
  const Case refused[] = {{"no texture", nullptr, {0, 0, 1, 1}, 100.0f},
                          {"beyond the texture", texture, {32, 0, 64, 32}, 100.0f},
                          {"empty", texture, {0, 0, 0, 32}, 100.0f},
                          {"no pixels per unit", texture, {0, 0, 64, 32}, 0.0f}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the count of one below belongs to this refusal alone.
    log.Clear();
    EXPECT_FALSE(engine::Sprite::Create(c.texture, c.rect, {0, 0}, c.pixelsPerUnit));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
  }
}

TEST_F(TextureTest, FileRequestLoadsPicturesFromFileAddresses) {
  testing_support::TempFolder folder("pictures");
  const std::vector<std::uint8_t> png = SmallPng();
  ASSERT_TRUE(engine::File::WriteAllBytes(folder / "plate one.png", png));
  ASSERT_TRUE(engine::File::WriteAllText(folder / "readme.txt", "not a picture"));

  // The space in the file name is put into the address unescaped and must still lead to the file.
  auto request = engine::FileRequest::Get("file://" + (folder / "plate one.png").string());
  // No frame is stepped in between: the request is complete when Get returns.
  EXPECT_TRUE(request->isDone());
  EXPECT_FLOAT_EQ(request->progress(), 1.0f);
  EXPECT_FALSE(request->error());
  EXPECT_EQ(request->bytes(), png);
  std::shared_ptr<Texture2D> texture = request->texture();
  ASSERT_TRUE(texture);
  // The texture is named after the last part of the path, extension included.
  EXPECT_EQ(texture->name(), "plate one.png");
  EXPECT_EQ(texture->GetPixel(0, 0), ColorOf(kBlue));
  EXPECT_TRUE(log.entries().empty());

  struct Case {
    std::string url;
    bool readable;  // the file was read, but is no picture
  };
  const Case cases[] = {{"file://" + (folder / "readme.txt").string(), true},
                        {"file://" + (folder / "missing.png").string(), false},
                        {"https://example.com/avatar.png", false},
                        {"file://", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    log.Clear();
    auto failing = engine::FileRequest::Get(c.url);
    EXPECT_TRUE(failing->isDone());
    // An error means that the bytes could not be had. The text file was read, so it has no error
    // and only the null texture shows that it is no picture; callers need to check both.
    EXPECT_EQ(failing->error().has_value(), !c.readable);
    EXPECT_FALSE(failing->texture());
    // Comes after the call to texture(), so an error logged while decoding counts as well.
    EXPECT_FALSE(log.Texts(engine::LogLevel::Error).empty());
  }
}

}  // namespace
