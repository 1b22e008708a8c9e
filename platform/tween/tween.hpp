#pragma once

#include <memory>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/handle.hpp"
#include "platform/tween/ease.hpp"

namespace engine {

class Image;

namespace detail {
struct TweenState;
}

/// A handle to a running tween; copies refer to the same tween. An empty or
/// finished handle does nothing when set or killed.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  /// The curve from start to end value; Linear unless set.
  Tween& SetEase(Ease ease);
  /// Runs on unscaled time, so it also moves while game time is stopped
  /// (a panel that pauses the game); on scaled time unless set.
  Tween& SetIgnoreTimeScale(bool ignore);
  /// Stops it where it is; with `complete` the target jumps to the end value first.
  void Kill(bool complete = false);
  /// Still running: neither complete, killed, nor its target destroyed.
  [[nodiscard]] bool isActive() const;

 private:
  std::shared_ptr<detail::TweenState> state_;
};

/// Runs the tweens in the frame loop, after LateUpdate (see Engine). A tween
/// writes its target every frame until its duration is over, then writes the
/// end value once and ends (it is killed when done). Its start value is the
/// target's value when the tween is made, so a value set after that, in the
/// same frame, is overwritten by the first step.
class TweenSystem : public EngineSystem {
 public:
  void LateUpdate(float deltaTime) override;

  /// Animates `image`'s fill amount from its current value to `to` over
  /// `duration` seconds (0 or less: the end value at the next step). The
  /// tween ends quietly if the image is destroyed first.
  Tween FillAmount(Image& image, float to, float duration);

  /// Tweens still running.
  [[nodiscard]] std::size_t activeCount() const;

 private:
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

/// The fill-amount tween on the current engine's tween system.
inline Tween TweenFillAmount(Image& image, float to, float duration) {
  return Engine::Current().System<TweenSystem>().FillAmount(image, to, duration);
}

}  // namespace engine
