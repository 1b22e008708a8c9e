#pragma once

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"

namespace Korvane::Scenery {

/// Whether the segment from `from` to `to` meets the box (touching counts).
[[nodiscard]] bool SegmentMeetsBox(const engine::Vector3& from, const engine::Vector3& to,
                                   const engine::Bounds& box);

/// What hides a light from the camera: the world boxes of the renderers whose
/// objects carry a solid (not trigger) collider, gathered once a frame on
/// first use, so several flares share one look-up.
class SolidOccluders : public engine::EngineSystem {
 public:
  /// Whether something solid stands between the two points.
  [[nodiscard]] bool Blocked(const engine::Vector3& from, const engine::Vector3& to);

  void BeginFrame() override { gathered_ = false; }

 private:
  std::vector<engine::Bounds> boxes_;
  bool gathered_ = false;
};

}  // namespace Korvane::Scenery
