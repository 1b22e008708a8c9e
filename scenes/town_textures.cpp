#include "scenes/town_textures.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace busdrive::scenes {
namespace {

using engine::Color;

constexpr float kLaneWidth = 3.5f;
constexpr float kLineWidth = 0.15f;
constexpr float kDashLength = 3.0f;
constexpr float kDashPeriod = 9.0f;
// Zebra bars across the road: each this wide with an equal gap, this long,
// starting this far from the junction.
constexpr float kZebraBar = 0.5f;
constexpr float kZebraLength = 3.0f;
constexpr float kZebraOffset = 1.0f;
// Texels per metre across and along the road.
constexpr float kRoadAcross = 9.0f;
constexpr float kRoadAlong = 8.0f;
constexpr int kBayPixels = 16;
constexpr int kFloorPixels = 16;

const Color kAsphalt{0.22f, 0.22f, 0.24f, 1.0f};
const Color kPaint{0.93f, 0.93f, 0.9f, 1.0f};
const Color kWall = Color::white();
const Color kGlassLow{0.12f, 0.16f, 0.24f, 1.0f};
const Color kGlassHigh{0.3f, 0.38f, 0.5f, 1.0f};
const Color kFrame{0.78f, 0.78f, 0.8f, 1.0f};

/// A little grain so large surfaces do not look like plastic: the same for
/// the same texel every time.
float Grain(int x, int y) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffu) / 255.0f - 0.5f;
}

Color Shade(const Color& color, float by) {
  return {color.r + by, color.g + by, color.b + by, color.a};
}

bool Painted(float across, float along, float width, float length, bool crossingAtStart,
             bool crossingAtEnd) {
  const float half = width * 0.5f;
  const float fromCentre = across - half;
  const float edge = std::min(half - 0.6f, kLaneWidth * 1.5f);
  if (std::abs(std::abs(fromCentre) - edge) < kLineWidth * 0.5f) return true;
  const bool inCrossingStart =
      crossingAtStart && along >= kZebraOffset && along < kZebraOffset + kZebraLength;
  const bool inCrossingEnd = crossingAtEnd && along <= length - kZebraOffset &&
                             along > length - kZebraOffset - kZebraLength;
  if (inCrossingStart || inCrossingEnd) {
    return std::abs(fromCentre) < edge && std::fmod(across, 2.0f * kZebraBar) < kZebraBar;
  }
  // Dashes start past a crossing's room and repeat along the road.
  const float clear = kZebraOffset + kZebraLength + 1.0f;
  if (along < clear || along > length - clear) return false;
  return std::abs(fromCentre) < kLineWidth * 0.5f &&
         std::fmod(along - clear, kDashPeriod) < kDashLength;
}

std::shared_ptr<engine::Texture2D> MakeRoad(float length, float width, bool crossingAtStart,
                                            bool crossingAtEnd) {
  const int columns = std::max(8, static_cast<int>(std::lround(width * kRoadAcross)));
  const int rows = std::max(8, static_cast<int>(std::lround(length * kRoadAlong)));
  auto texture = std::make_shared<engine::Texture2D>(columns, rows);
  texture->SetName(fmt::format("Road {:.1f} m", length));
  for (int y = 0; y < rows; ++y) {
    const float along = (static_cast<float>(y) + 0.5f) / static_cast<float>(rows) * length;
    for (int x = 0; x < columns; ++x) {
      const float across = (static_cast<float>(x) + 0.5f) / static_cast<float>(columns) * width;
      const bool paint = Painted(across, along, width, length, crossingAtStart, crossingAtEnd);
      texture->SetPixel(x, y, Shade(paint ? kPaint : kAsphalt, Grain(x, y) * 0.04f));
    }
  }
  texture->Apply();
  return texture;
}

Color FacadeTexel(int x, int y) {
  const int bayX = x % kBayPixels;
  const int floor = y / kFloorPixels;
  const int floorY = y % kFloorPixels;
  // A band of wall between floors and a frame round each window.
  if (floor == 0) {
    // The ground floor: a wide shop window under a fascia.
    if (floorY < 2 || floorY > 11 || bayX < 1 || bayX > 14) return kWall;
    if (floorY == 2 || bayX == 1 || bayX == 14) return kFrame;
  } else {
    if (floorY < 4 || floorY > 13 || bayX < 4 || bayX > 11) return kWall;
    if (floorY == 4 || floorY == 13 || bayX == 4 || bayX == 11) return kFrame;
  }
  // Glass a little lighter towards its top, as the sky reflects in it.
  const float t = static_cast<float>(floorY) / static_cast<float>(kFloorPixels);
  return {kGlassLow.r + (kGlassHigh.r - kGlassLow.r) * t,
          kGlassLow.g + (kGlassHigh.g - kGlassLow.g) * t,
          kGlassLow.b + (kGlassHigh.b - kGlassLow.b) * t, 1.0f};
}

std::shared_ptr<engine::Texture2D> MakeFacade(int floors, int bays) {
  const int columns = bays * kBayPixels;
  const int rows = floors * kFloorPixels;
  auto texture = std::make_shared<engine::Texture2D>(columns, rows);
  texture->SetName(fmt::format("Facade {} x {}", floors, bays));
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      texture->SetPixel(x, y, Shade(FacadeTexel(x, y), Grain(x, y) * 0.03f));
    }
  }
  texture->Apply();
  return texture;
}

}  // namespace

std::shared_ptr<engine::Texture2D> RoadTexture(float length, float width, bool crossingAtStart,
                                               bool crossingAtEnd) {
  // Kept for the process: every load of the town draws the same few pictures.
  static std::map<std::tuple<long, long, bool, bool>, std::shared_ptr<engine::Texture2D>> made;
  const auto key = std::tuple{std::lround(length * 10.0f), std::lround(width * 10.0f),
                              crossingAtStart, crossingAtEnd};
  auto& texture = made[key];
  if (!texture) texture = MakeRoad(length, width, crossingAtStart, crossingAtEnd);
  return texture;
}

std::shared_ptr<engine::Texture2D> FacadeTexture(int floors, int bays) {
  static std::map<std::pair<int, int>, std::shared_ptr<engine::Texture2D>> made;
  auto& texture = made[{floors, bays}];
  if (!texture) texture = MakeFacade(std::max(1, floors), std::max(1, bays));
  return texture;
}

}  // namespace busdrive::scenes
