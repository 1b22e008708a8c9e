#include "scenes/hud_pictures.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace busdrive::scenes {
namespace {

using engine::Vector2;

constexpr int kSize = 128;
// Samples per pixel side: soft edges without a blur pass.
constexpr int kSamples = 4;
const engine::Color kGold{1.0f, 0.8f, 0.15f, 1.0f};
const engine::Color kGrey{0.72f, 0.72f, 0.72f, 1.0f};
// An empty star's outline is the star minus this much smaller a star.
constexpr float kOutlineInner = 0.72f;

/// A picture of `kSize` square: each pixel `color` with the share of its
/// samples for which `inside` (points -1..1, y up) holds as its alpha.
std::shared_ptr<engine::Sprite> Draw(std::string name, const engine::Color& color,
                                     const std::function<bool(Vector2)>& inside) {
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
  texture->SetName(name);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Vector2 at{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples),
                           (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples)};
          if (inside(at / (kSize * 0.5f) - Vector2{1.0f})) ++hits;
        }
      }
      engine::Color pixel = color;
      pixel.a = static_cast<float>(hits) / (kSamples * kSamples);
      texture->SetPixel(x, y, pixel);
    }
  }
  texture->Apply();
  auto sprite = engine::Sprite::Create(texture, {0.0f, 0.0f, kSize, kSize});
  sprite->SetName(std::move(name));
  return sprite;
}

/// Whether `point` lies in the polygon (even-odd rule).
template <std::size_t N>
bool InPolygon(const std::array<Vector2, N>& corners, Vector2 point) {
  bool inside = false;
  for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
    const Vector2 a = corners[i];
    const Vector2 b = corners[j];
    if ((a.y > point.y) != (b.y > point.y) &&
        point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

/// A star with one point up, its points `radius` from the middle.
std::array<Vector2, 10> Star(float radius) {
  constexpr float kInnerShare = 0.45f;
  std::array<Vector2, 10> corners;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / 5.0f);
    const float reach = i % 2 == 0 ? radius : radius * kInnerShare;
    corners[i] = {std::cos(angle) * reach, std::sin(angle) * reach - 0.05f};
  }
  return corners;
}

}  // namespace

std::shared_ptr<engine::Sprite> FilledStarSprite() {
  const auto star = Star(0.98f);
  return Draw("Star", kGold, [star](Vector2 at) { return InPolygon(star, at); });
}

std::shared_ptr<engine::Sprite> EmptyStarSprite() {
  const auto outer = Star(0.98f);
  const auto inner = Star(0.98f * kOutlineInner);
  return Draw("Empty Star", kGrey,
              [outer, inner](Vector2 at) { return InPolygon(outer, at) && !InPolygon(inner, at); });
}

std::shared_ptr<engine::Sprite> ArrowSprite() {
  const std::array<Vector2, 7> arrow{{{0.0f, 0.95f},
                                      {0.75f, 0.15f},
                                      {0.3f, 0.15f},
                                      {0.3f, -0.9f},
                                      {-0.3f, -0.9f},
                                      {-0.3f, 0.15f},
                                      {-0.75f, 0.15f}}};
  return Draw("Route Arrow", engine::Color::white(),
              [arrow](Vector2 at) { return InPolygon(arrow, at); });
}

}  // namespace busdrive::scenes
