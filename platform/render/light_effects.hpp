#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/handle.hpp"
#include "platform/render/color.hpp"

namespace engine {

/// A lens flare on the Light of its object: a glow with a few ghosts along
/// the line through the screen's centre, drawn by the window front end over
/// the picture of every perspective camera that draws to the screen. State
/// only: game code sets `visibility` (0 hidden, 1 in full view), so the
/// flare fades as its source is hidden. A directional light's flare sits
/// where the light comes from, far away; another light's at its position.
class LensFlare final : public Component {
 public:
  /// Multiplies the glow; 0 draws nothing.
  float brightness = 1.0f;
  /// Radius of the main glow as a share of the screen's height.
  float size = 0.2f;
  Color color{1.0f, 0.95f, 0.8f, 1.0f};
  /// 0..1, set by game code.
  float visibility = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
};

/// Light shafts of the Light of its object: a soft cone of light from the
/// light along its forward axis, added to the picture by the window front end
/// (depth-tested, so solid things in front hide it). State only.
class LightShafts final : public Component {
 public:
  /// Metres from the light to the cone's base, and the base's radius.
  float length = 6.0f;
  float radius = 2.0f;
  /// Brightness at the light; it falls to nothing at the base.
  float intensity = 0.35f;
  Color color{1.0f, 0.9f, 0.7f, 1.0f};

  void OnEnable() override;
  void OnDisable() override;
};

/// The flares and shafts that are active and enabled, in the order they
/// were enabled, for the front end. It exists once one was enabled.
class LightEffects : public EngineSystem {
 public:
  [[nodiscard]] const std::vector<Ref<LensFlare>>& flares() const { return flares_; }
  [[nodiscard]] const std::vector<Ref<LightShafts>>& shafts() const { return shafts_; }

 private:
  friend class LensFlare;
  friend class LightShafts;
  std::vector<Ref<LensFlare>> flares_;
  std::vector<Ref<LightShafts>> shafts_;
};

}  // namespace engine
