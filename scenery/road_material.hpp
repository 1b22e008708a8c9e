#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/core/component.hpp"
#include "platform/render/color.hpp"
#include "platform/render/material.hpp"

namespace Korvane::Scenery {

/// The lane markings of a road piece.
enum class RoadMarkings {
  None,    ///< plain asphalt
  Dashed,  ///< a dashed centre line and solid edge lines
  Solid,   ///< a solid centre line and solid edge lines
  Edges,   ///< edge lines only
};

/// "none", "dashed", "solid", "edges"; nothing for another text.
[[nodiscard]] std::optional<RoadMarkings> RoadMarkingsNamed(std::string_view name);

/// The paint of every marking; metres.
struct RoadLineStyle {
  engine::Color color{0.92f, 0.92f, 0.88f, 1.0f};
  float width = 0.15f;
  float dashLength = 3.0f;
  float gapLength = 6.0f;
  /// From the road's edge to the middle of an edge line.
  float edgeInset = 0.5f;
};

/// The road surfaces of a town, on the roads' common parent: the asphalts by
/// name and the line paint. Hands out one shared material per asphalt and
/// marking, so the pieces that look alike draw alike.
class RoadSurfaces : public engine::Component {
 public:
  std::map<std::string, engine::Color, std::less<>> asphalts;
  RoadLineStyle lines;

  /// The material of `asphalt` with `markings` and zebra crossings at the
  /// ends asked for, or null when there is no such asphalt.
  [[nodiscard]] std::shared_ptr<engine::Material> MaterialFor(const std::string& asphalt,
                                                              RoadMarkings markings,
                                                              bool crossingAtStart = false,
                                                              bool crossingAtEnd = false);

 private:
  using Key = std::tuple<std::string, RoadMarkings, bool, bool>;
  std::map<Key, std::shared_ptr<engine::Material>> made_;
};

/// Gives a road piece its material at run time: when it starts, its renderer
/// takes the material of its asphalt and markings from the RoadSurfaces of
/// its parents. An unknown asphalt, or no RoadSurfaces, is logged and leaves
/// the piece as it was.
class RoadMaterial : public engine::Component {
 public:
  std::string asphalt = "asphalt";
  RoadMarkings markings = RoadMarkings::Dashed;
  /// Zebra crossings at the piece's -z (start) and +z (end) ends, where it
  /// meets a junction.
  bool crossingAtStart = false;
  bool crossingAtEnd = false;

  void Start() override;
};

}  // namespace Korvane::Scenery
