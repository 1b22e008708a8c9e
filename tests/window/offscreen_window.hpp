#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/color.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/game_window.hpp"
#include "platform/window/picture.hpp"

namespace window_tests {

/// A window on SDL's offscreen driver (no display needed) playing `engine`:
/// frames of a fixed dt, pictures of what they drew, clicks as window events.
class OffscreenWindow {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

  /// Opens the window; a test failure (and no window) when it cannot.
  explicit OffscreenWindow(engine::Engine& engine, int width = kWidth, int height = kHeight);

  [[nodiscard]] bool open() const { return frontEnd_ != nullptr; }
  [[nodiscard]] engine::FrontEnd& frontEnd() { return *frontEnd_; }
  [[nodiscard]] engine::GameWindow& window() { return *window_; }

  /// Plays `count` frames of `dt` seconds, taking the window's events first.
  void Frames(int count = 1, float dt = 0.02f);
  /// Told every frame's length after its events, before it plays (a recording's).
  void BeforeEachFrame(std::function<void(float)> told) { beforeFrame_ = std::move(told); }
  /// What the last frame drew.
  [[nodiscard]] engine::Picture Capture() const { return window_->Capture(); }
  /// Queues a press and (unless `hold`) a release of the left button at a
  /// screen point (pixels from the lower left), for the next frames to take.
  void Click(engine::Vector2 screenPoint, bool hold = false) const;

 private:
  std::unique_ptr<engine::GameWindow> window_;
  std::unique_ptr<engine::FrontEnd> frontEnd_;
  std::function<void(float)> beforeFrame_;
  bool drawn_ = false;
};

/// A colour's brightness as the eye weighs its channels.
[[nodiscard]] float Luminance(const engine::Color& color);

/// The largest difference of the red, green and blue channels.
[[nodiscard]] float ColorDistance(const engine::Color& a, const engine::Color& b);

/// A box of the picture in its own pixels (x from the left, y from the top).
struct PictureBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

/// Where a UI rectangle is in a picture of a screen `height` pixels high.
[[nodiscard]] PictureBox BoxOf(engine::RectTransform& rect, int height);

/// The share (0..1) of the box's pixels farther than `tolerance` from `color`.
[[nodiscard]] float ShareUnlike(const engine::Picture& picture, const PictureBox& box,
                                const engine::Color& color, float tolerance = 0.08f);

/// The colour of the picture at a screen point (pixels from the lower left).
[[nodiscard]] engine::Color AtScreenPoint(const engine::Picture& picture, engine::Vector2 point);

/// Keeps `picture` as `name`.png in the folder BUSDRIVE_SCREENSHOTS names, for
/// a person to look at; without it, nothing.
void KeepForViewing(const engine::Picture& picture, const std::string& name);

/// Whether `seen` is `paint` under some light: the paint scaled by one factor,
/// within `tolerance`.
[[nodiscard]] bool LitFrom(const engine::Color& seen, const engine::Color& paint,
                           float tolerance = 0.1f);

/// How many painted parts of `object` the camera `eye` has on screen, and how
/// many of those show in their own colour where their middles are.
struct PartsSeen {
  int onScreen = 0;
  int inColour = 0;
};
[[nodiscard]] PartsSeen SeenParts(const engine::Picture& picture, const engine::GameObject& object,
                                  const engine::Camera& eye, float tolerance = 0.1f);

}  // namespace window_tests
