#pragma once

#include <string>

#include "platform/ads/ad_types.hpp"
#include "platform/core/handle.hpp"

namespace engine {

class Button;
class GameObject;
class Text;

namespace detail {

/// What a player sees of the simulated network: every advert says plainly
/// that it is simulated. The overlays live on their own UI layers above the
/// game's and survive scene loads; the network or the banner destroys them.
inline constexpr const char* kSimulatedAdvertTitle = "Simulated advert";
inline constexpr const char* kSimulatedBannerText = "Simulated advert banner";

/// The full-screen advert: a backdrop that takes every click, the title, a
/// line saying what kind of advert it is, a count-down and a close button.
/// Clicking the middle panel counts as clicking the advert.
struct FullScreenOverlay {
  Ref<GameObject> root;
  Ref<Text> countDown;
  Ref<Button> closeButton;
  Ref<Button> advertButton;
};
FullScreenOverlay BuildFullScreenOverlay(bool rewarded);

/// The count-down line while `secondsLeft` remain.
[[nodiscard]] std::string CountDownText(float secondsLeft);

/// A banner's strip, at the top or bottom, its size in 360-high units.
struct BannerStrip {
  Ref<GameObject> root;
  Ref<Button> button;
};
BannerStrip BuildBannerStrip(AdSize size, AdPosition position);

}  // namespace detail
}  // namespace engine
