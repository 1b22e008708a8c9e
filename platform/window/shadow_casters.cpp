/*
 * Sorts each frame's shadow casters into still and moving ones and digests the still ones, so that
 * a map drawn from them can be reused while the digest stays the same. Gather does the work: it
 * follows every caster in tracks_ from call to call, then fills the lists, the moving area and the
 * key. It should run once a frame, since settling is counted in calls, not in time.
 */
#include "platform/window/shadow_casters.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/window/draw_batches.hpp"

namespace engine {
namespace {

/// FNV-1a over the bytes of what the still map depends on.
class Digest {
 public:
  // Hashes raw bytes, so Value must be trivially copyable and free of padding. The order of Add
  // calls counts too.
  template <class Value>
  void Add(const Value& value) {
    unsigned char bytes[sizeof(Value)];
    std::memcpy(bytes, &value, sizeof(Value));
    for (const unsigned char byte : bytes) value_ = (value_ ^ byte) * 1099511628211ull;
  }
  [[nodiscard]] std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037ull;
};

bool Moved(const Matrix4x4& from, const Matrix4x4& to) {
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      if (std::abs(from[column][row] - to[column][row]) > ShadowCasters::kStillTolerance) {
        return true;
      }
    }
  }
  return false;
}

/// The box's outline across the sun's rays: an orthographic view keeps a
/// box's corners within its centre plus each axis's share of its extents.
MapArea AreaOf(const Bounds& bounds, const Matrix4x4& sunViewProjection) {
  // No division by w: an orthographic view leaves it at 1.
  const Vector4 centre = sunViewProjection * Vector4{bounds.center, 1.0f};
  Vector2 reach{0.0f};
  for (int axis = 0; axis < 3; ++axis) {
    reach.x += std::abs(sunViewProjection[axis][0]) * bounds.extents[axis];
    reach.y += std::abs(sunViewProjection[axis][1]) * bounds.extents[axis];
  }
  return {Vector2{centre} - reach, Vector2{centre} + reach};
}

// Depth is not tested, and touching the edge counts as within.
bool WithinMap(const MapArea& area) {
  return area.max.x >= -1.0f && area.min.x <= 1.0f && area.max.y >= -1.0f && area.min.y <= 1.0f;
}

}  // namespace

void MapArea::Include(const MapArea& other) {
  if (other.empty()) return;
  if (empty()) {
    *this = other;
    return;
  }
  min = glm::min(min, other.min);
  max = glm::max(max, other.max);
}

void ShadowCasters::Gather(const std::vector<MeshRenderer*>& renderers,
                           const Matrix4x4& sunViewProjection) {
  ++frame_;
  still_.clear();
  moving_.clear();
  movingArea_ = {};
  Digest digest;
  digest.Add(sunViewProjection);
  for (const MeshRenderer* renderer : renderers) {
    if (!CastsShadow(*renderer)) continue;
    const Matrix4x4 model = renderer->transform().localToWorldMatrix();
    // A caster seen for the first time starts out settled, so a new scene is still at once.
    const auto [found, first] = tracks_.try_emplace(renderer, Track{model, kSettleFrames, frame_});
    Track& track = found->second;
    track.lastSeen = frame_;
    if (!first) {
      // Compared with the stored place, not the last frame's, so slow drift adds up: 0.0004 a
      // frame counts as a move on the third.
      if (Moved(track.placed, model)) {
        track.placed = model;
        track.stillFrames = 0;
      } else {
        track.stillFrames = std::min(track.stillFrames + 1, kSettleFrames);
      }
    }
    const MapArea area = AreaOf(renderer->bounds(), sunViewProjection);
    // Comes after the tracking, so casters outside the map keep their count.
    if (!WithinMap(area)) continue;
    if (track.stillFrames >= kSettleFrames) {
      // Uses the stored place, since jitter below the tolerance would otherwise change the key.
      still_.push_back({renderer->mesh(), track.placed});
      digest.Add(renderer->mesh());
      digest.Add(track.placed);
    } else {
      moving_.push_back({renderer->mesh(), model});
      movingArea_.Include(area);
    }
  }
  // Renderers gone since (destroyed, switched off) take their tracks along.
  std::erase_if(tracks_, [this](const auto& entry) { return entry.second.lastSeen != frame_; });
  stillKey_ = digest.value();
}

}  // namespace engine
