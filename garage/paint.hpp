#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/render/color.hpp"

namespace engine {
class Material;
}

/// The garage palette: stores the chosen palette index for the truck under
/// "TruckID" and, for trucks 0 and 1 only, shows it at once on their body
/// materials.
class ColorPicker : public engine::Component {
 public:
  /// Body material of truck 0.
  std::shared_ptr<engine::Material> renk;
  /// Body material of truck 1.
  std::shared_ptr<engine::Material> mini;
  std::vector<engine::Color> Colors;

  void SetColor(std::int32_t id);
};

/// Paints its truck when it starts: palette entry "TruckColor" + `CarID`
/// when that is 0 to 7 (and in the palette); any other value leaves the
/// material as it is.
class ColorLoader : public engine::Component {
 public:
  /// The most palette entries a stored index can name.
  static constexpr int kMaxColors = 8;

  std::vector<engine::Color> Colors;
  std::shared_ptr<engine::Material> mat;
  /// The truck index as text, set on the vehicle template.
  std::string CarID{"0"};

  void Start() override;
};
