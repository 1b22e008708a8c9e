#pragma once

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"

namespace engine {

/// A display mode, in pixels.
struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;  ///< Hz
  bool operator==(const Resolution&) const = default;
};

/// The game's screen: its size in pixels, full-screen flag and the display's
/// modes. With no window this is state only; a front end applies it and tells
/// it the display's modes. Created by `Engine::System<ScreenState>()`.
class ScreenState : public EngineSystem {
 public:
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;
  /// Largest width or height accepted.
  static constexpr int kMaxSize = 16384;

  [[nodiscard]] int width() const { return current_.width; }
  [[nodiscard]] int height() const { return current_.height; }
  [[nodiscard]] bool fullScreen() const { return fullScreen_; }
  void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
  [[nodiscard]] const Resolution& currentResolution() const { return current_; }

  /// Takes effect at once. A width or height outside 1..kMaxSize is refused
  /// (false, logged) and nothing changes. Raises `resolutionChanged` when the
  /// size changed.
  bool SetResolution(int width, int height, bool fullScreen);

  /// The display's modes, as the front end reported them; the default mode
  /// alone until then.
  [[nodiscard]] const std::vector<Resolution>& resolutions() const { return resolutions_; }
  /// For the front end. Modes with a size outside 1..kMaxSize are dropped (logged).
  void SetResolutions(std::vector<Resolution> modes);

  /// Raised after the size changed (canvases follow it).
  Event<> resolutionChanged;

 private:
  Resolution current_{kDefaultWidth, kDefaultHeight};
  bool fullScreen_ = false;
  std::vector<Resolution> resolutions_{current_};
};

/// Static access to the running engine's screen, for game code.
class Screen {
 public:
  [[nodiscard]] static ScreenState& State() { return Engine::Current().System<ScreenState>(); }
  [[nodiscard]] static int width() { return State().width(); }
  [[nodiscard]] static int height() { return State().height(); }
  [[nodiscard]] static bool fullScreen() { return State().fullScreen(); }
  static bool SetResolution(int width, int height, bool fullScreen) {
    return State().SetResolution(width, height, fullScreen);
  }
  [[nodiscard]] static const std::vector<Resolution>& resolutions() {
    return State().resolutions();
  }
  [[nodiscard]] static const Resolution& currentResolution() { return State().currentResolution(); }
};

}  // namespace engine
