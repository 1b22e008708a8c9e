/*
 * Advances fill-amount tweens, one step per LateUpdate. Each tween's state is shared by the
 * system's list and the Tween handles, so a setting made through a handle takes effect at the next
 * step. Kill only marks the state done; LateUpdate drops marked entries once its loop is over.
 */
#include "platform/tween/tween.hpp"

#include <algorithm>

#include "platform/core/time.hpp"
#include "platform/ui/image.hpp"

namespace engine {
namespace detail {

struct TweenState {
  Ref<Image> target;
  float from = 0.0f;
  float to = 0.0f;
  float duration = 0.0f;
  double elapsed = 0.0;  // summed in double: 0.02 s steps reach the duration exactly
  Ease ease = Ease::Linear;
  bool ignoreTimeScale = false;
  bool done = false;

  // From 0.2 to 1, an eased share of 0.5 writes 0.6. Does nothing once the target is destroyed.
  void Write(float progress) const {
    if (Image* image = target.get()) {
      image->SetFillAmount(from + (to - from) * Evaluate(ease, progress));
    }
  }
};

}  // namespace detail

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (state_) state_->ignoreTimeScale = ignore;
  return *this;
}

void Tween::Kill(bool complete) {
  if (!state_ || state_->done) return;
  if (complete) state_->Write(1.0f);
  state_->done = true;
}

bool Tween::isActive() const { return state_ && !state_->done && state_->target; }

Tween TweenSystem::FillAmount(Image& image, float to, float duration) {
  auto state = std::make_shared<detail::TweenState>();
  state->target = image;
  state->from = image.fillAmount();
  state->to = to;
  state->duration = duration;
  tweens_.push_back(state);
  return Tween(std::move(state));
}

void TweenSystem::LateUpdate(float deltaTime) {
  const float unscaled = Time::unscaledDeltaTime();
  // A write may start another tween (through a target's owner): index, not iterators.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    // Refers to the state itself, not to the list's slot, so it stays valid when a tween added
    // during Write reallocates the list.
    detail::TweenState& tween = *tweens_[i];
    if (tween.done || !tween.target) {
      tween.done = true;
      continue;
    }
    tween.elapsed += tween.ignoreTimeScale ? unscaled : deltaTime;
    // Steps summed in floats fall a hair short of the duration: allow the clock's tolerance.
    const bool over = tween.elapsed + kClockTolerance >= tween.duration;
    // Passing exactly 1 lands on the end value, and a duration of 0 is never divided by.
    tween.Write(over ? 1.0f : static_cast<float>(tween.elapsed / tween.duration));
    if (over) tween.done = true;
  }
  std::erase_if(tweens_, [](const auto& tween) { return tween->done; });
}

std::size_t TweenSystem::activeCount() const {
  // Killed tweens stay listed until the next LateUpdate, so the list's size could be too high.
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                                [](const auto& tween) { return !tween->done; }));
}

}  // namespace engine
