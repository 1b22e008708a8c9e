/*
 * Keeps the screen's size, full-screen flag and mode list. Both setters use the same range check,
 * so a size outside the limits reaches neither the current resolution nor the list.
 */
#include "platform/app/screen.hpp"

#include <fmt/format.h>

#include "platform/core/debug_log.hpp"

namespace engine {
namespace {

bool ValidSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= ScreenState::kMaxSize &&
         height <= ScreenState::kMaxSize;
}

}  // namespace

bool ScreenState::SetResolution(int width, int height, bool fullScreen) {
  if (!ValidSize(width, height)) {
    Debug::LogError(fmt::format("Screen.SetResolution({}, {}): size must be 1 to {} pixels", width,
                                height, kMaxSize));
    return false;
  }
  fullScreen_ = fullScreen;
  // The flag is already stored, so a call that only switches full screen succeeds without raising
  // the event.
  if (current_.width == width && current_.height == height) return true;
  current_.width = width;
  current_.height = height;
  // Raised last, so handlers reading the screen see the new size and flag.
  resolutionChanged.Invoke();
  return true;
}

void ScreenState::SetResolutions(std::vector<Resolution> modes) {
  std::erase_if(modes, [](const Resolution& mode) {
    if (ValidSize(mode.width, mode.height)) return false;
    Debug::LogWarning(fmt::format("Screen: display mode {}x{} ignored", mode.width, mode.height));
    return true;
  });
  resolutions_ = std::move(modes);
}

}  // namespace engine
