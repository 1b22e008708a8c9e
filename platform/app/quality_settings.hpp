#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace engine {

/// One preset of the project's graphics quality; the window front end draws by it.
struct QualityLevel {
  std::string name;
  /// Lights drawn per pixel; the rest are drawn per vertex.
  int pixelLightCount = 0;
  /// Whether the main camera's picture gets its edges smoothed (one pass
  /// blending along high-contrast edges before the UI is drawn). Changing it
  /// is an expensive change.
  bool edgeSmoothing = false;
  /// Whether a picture seen smaller than its size blends its two nearest
  /// mipmap levels (smooth as it recedes) or samples the nearer one alone,
  /// half the reads on a software renderer.
  bool blendMipLevels = true;
  /// Side of the sun's square shadow map in texels; 0 casts no shadows.
  int shadowResolution = 0;
  /// Farthest distance (world units) from a perspective camera at which a
  /// renderer is still drawn; the camera's far clip plane still applies.
  float drawDistance = 1000.0f;
  /// Size of the post-processing buffers as a share of the screen's (0..1].
  float effectResolution = 0.25f;
};

/// The graphics quality presets and the active one. State only: the renderer
/// reads it. Created by `Engine::System<QualityState>()` with the project's
/// presets "Low", "Medium" and "High"; starts at the highest level, as a
/// desktop player does.
class QualityState : public EngineSystem {
 public:
  QualityState();

  /// The presets' names, lowest first.
  [[nodiscard]] std::vector<std::string> names() const;
  [[nodiscard]] const std::vector<QualityLevel>& levels() const { return levels_; }
  /// Replaces the presets (project data) and applies the highest one; an empty
  /// list is refused (logged).
  void SetLevels(std::vector<QualityLevel> levels);

  [[nodiscard]] int GetQualityLevel() const { return current_; }
  /// The active preset (the edge smoothing in use is `edgeSmoothing()`).
  [[nodiscard]] const QualityLevel& level() const {
    return levels_[static_cast<std::size_t>(current_)];
  }
  /// Applies the preset: its per-pixel light count, and with
  /// `applyExpensiveChanges` its edge smoothing too. An index outside the list is
  /// clamped to it (logged).
  void SetQualityLevel(int index, bool applyExpensiveChanges = true);

  [[nodiscard]] int pixelLightCount() const { return pixelLightCount_; }
  /// Overrides the active preset's count until the next SetQualityLevel;
  /// negative counts read 0.
  void SetPixelLightCount(int count);
  [[nodiscard]] bool edgeSmoothing() const { return edgeSmoothing_; }

 private:
  std::vector<QualityLevel> levels_;
  int current_ = 0;
  int pixelLightCount_ = 0;
  bool edgeSmoothing_ = false;
};

/// Static access to the running engine's quality settings, for game code.
class QualitySettings {
 public:
  [[nodiscard]] static QualityState& State() { return Engine::Current().System<QualityState>(); }
  [[nodiscard]] static std::vector<std::string> names() { return State().names(); }
  [[nodiscard]] static int GetQualityLevel() { return State().GetQualityLevel(); }
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true) {
    State().SetQualityLevel(index, applyExpensiveChanges);
  }
  [[nodiscard]] static int pixelLightCount() { return State().pixelLightCount(); }
  static void SetPixelLightCount(int count) { State().SetPixelLightCount(count); }
};

}  // namespace engine
