/*
 * Keeps the list of presets and copies two settings out of the active one, so that they can differ
 * from it: the light count through an override, edge smoothing when a switch leaves out expensive
 * changes. The list is never empty, which level() and the clamping rely on.
 */
#include "platform/app/quality_settings.hpp"

#include <fmt/format.h>
#include <algorithm>

#include "platform/core/debug_log.hpp"

namespace engine {

namespace {

// Low keeps the frame cheap on a software renderer: no shadows, a short view,
// pictures from one mipmap level, small effect buffers; High is what the
// look is made for.
std::vector<QualityLevel> ProjectPresets() {
  // Fields left out take the defaults of QualityLevel, so Medium and High blend mipmap levels, and
  // Low and Medium leave edges unsmoothed.
  return {{.name = "Low",
           .pixelLightCount = 0,
           .blendMipLevels = false,
           .shadowResolution = 0,
           .drawDistance = 160.0f,
           .effectResolution = 0.125f},
          {.name = "Medium",
           .pixelLightCount = 1,
           .shadowResolution = 1024,
           .drawDistance = 320.0f,
           .effectResolution = 0.2f},
          {.name = "High",
           .pixelLightCount = 2,
           .edgeSmoothing = true,
           .shadowResolution = 2048,
           .drawDistance = 1000.0f,
           .effectResolution = 0.25f}};
}

}  // namespace

QualityState::QualityState() : levels_(ProjectPresets()) {
  SetQualityLevel(static_cast<int>(levels_.size()) - 1);
}

std::vector<std::string> QualityState::names() const {
  std::vector<std::string> names;
  names.reserve(levels_.size());
  for (const QualityLevel& level : levels_) names.push_back(level.name);
  return names;
}

void QualityState::SetLevels(std::vector<QualityLevel> levels) {
  // An empty list would make the last index -1 and leave no valid preset to select.
  if (levels.empty()) {
    Debug::LogError("QualitySettings: the list of quality levels cannot be empty");
    return;
  }
  levels_ = std::move(levels);
  // Selecting again is required because the old index may lie past the end of a shorter list.
  SetQualityLevel(static_cast<int>(levels_.size()) - 1);
}

void QualityState::SetQualityLevel(int index, bool applyExpensiveChanges) {
  const int last = static_cast<int>(levels_.size()) - 1;
  if (index < 0 || index > last) {
    // With three presets, 7 becomes 2 and -1 becomes 0.
    const int clamped = std::clamp(index, 0, last);
    Debug::LogWarning(fmt::format("QualitySettings.SetQualityLevel({}): no such level, using {}",
                                  index, clamped));
    index = clamped;
  }
  current_ = index;
  const QualityLevel& level = levels_[static_cast<std::size_t>(index)];
  pixelLightCount_ = std::max(0, level.pixelLightCount);
  // Otherwise the earlier smoothing stays: going from High to Low this way keeps edges smoothed.
  if (applyExpensiveChanges) edgeSmoothing_ = level.edgeSmoothing;
}

void QualityState::SetPixelLightCount(int count) { pixelLightCount_ = std::max(0, count); }

}  // namespace engine
