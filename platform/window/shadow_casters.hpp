#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"

namespace engine {

class MeshRenderer;

/// A caster as the shadow map draws it.
struct ShadowCaster {
  MeshKind mesh = MeshKind::Box;
  Matrix4x4 localToWorld{1.0f};
};

/// A rectangle of the shadow map in the sun view's own units (the map spans
/// -1 to 1 each way); empty while its minimum lies past its maximum.
struct MapArea {
  Vector2 min{1.0f};
  Vector2 max{-1.0f};

  [[nodiscard]] bool empty() const { return min.x > max.x || min.y > max.y; }
  void Include(const MapArea& other);
};

/// The shadow casters within reach of the sun's square, told apart by whether
/// they keep still. A caster counts as moving from the frame its place
/// changes until it has kept its new place for kSettleFrames frames; the still
/// ones can then be drawn once into a map kept from frame to frame and only
/// the moving ones every frame (a bus driving through a town whose houses,
/// trees and lamps never move).
class ShadowCasters {
 public:
  static constexpr int kSettleFrames = 30;
  /// A change of place smaller than this (metres, or a share of an axis)
  /// is a body at rest settling, not a move: far under a shadow texel.
  static constexpr float kStillTolerance = 1e-3f;

  /// Sorts this frame's casters out of `renderers` (all that could be: those
  /// CastsShadow leaves out are skipped), keeping those that reach the square
  /// which `sunViewProjection` maps onto -1..1.
  void Gather(const std::vector<MeshRenderer*>& renderers, const Matrix4x4& sunViewProjection);

  /// The casters that keep still, each at the place it settled in.
  [[nodiscard]] const std::vector<ShadowCaster>& still() const { return still_; }
  [[nodiscard]] const std::vector<ShadowCaster>& moving() const { return moving_; }
  /// A digest of the still casters and the sun's view: while it stays the
  /// same, a map of the still casters drawn earlier still holds.
  [[nodiscard]] std::uint64_t stillKey() const { return stillKey_; }
  /// Where the moving casters reach in the map.
  [[nodiscard]] const MapArea& movingArea() const { return movingArea_; }

 private:
  struct Track {
    /// Where it was when it last moved (or was first seen).
    Matrix4x4 placed;
    int stillFrames;
    std::uint64_t lastSeen;
  };

  std::unordered_map<const MeshRenderer*, Track> tracks_;
  std::uint64_t frame_ = 0;
  std::vector<ShadowCaster> still_;
  std::vector<ShadowCaster> moving_;
  std::uint64_t stillKey_ = 0;
  MapArea movingArea_;
};

}  // namespace engine
