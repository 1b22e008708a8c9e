#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/ui/text_fit.hpp"

namespace testing_support {

/// The least a screen may show, in its pixels.
struct LayoutLimits {
  float smallestText = 0.0f;
  /// The shorter side of a control.
  float smallestTarget = 0.0f;
};

/// What the running engine's UI shows wrong now, at the screen's size, one
/// line each:
/// - a visible text that does not fit its rectangle (laid out by FitText with
///   `measure`, as the painter lays it out), or is drawn below the smallest
///   text of `limits`;
/// - a control smaller than the smallest target;
/// - a visible graphic that leaves the screen (a full-screen backdrop aside);
/// - two controls that pointers can reach and that overlap. A control is a
///   raycast target whose object takes presses or clicks; one drawn below the
///   topmost full-screen raycast target (a modal screen's backdrop) is out of
///   reach.
[[nodiscard]] std::vector<std::string> LayoutProblems(const engine::TextMeasure& measure,
                                                      const LayoutLimits& limits);

/// LayoutProblems of the running engine's UI on a screen of `width` x
/// `height` (after a frame at that size), first as it is, then with each of
/// HiddenUiObjects shown in turn (ShownWithParents); each line says the size
/// and what was shown. Text is to be drawn at 14 px at least on a 900 x 506
/// screen, a control to be 48 px across at least on a 1280 x 720 one, each
/// in proportion to the screen's height.
[[nodiscard]] std::vector<std::string> PanelProblemsAt(engine::Engine& engine, int width,
                                                       int height,
                                                       const engine::TextMeasure& measure);

/// Every UI object under the root canvases that is switched off itself and
/// is a panel (it holds other objects) or a picture, in creation order: what
/// shows only at times.
[[nodiscard]] std::vector<engine::Ref<engine::GameObject>> HiddenUiObjects();

/// The object's name with those of its parents: "HUD/Info Box/Close Button".
[[nodiscard]] std::string PathOf(const engine::GameObject& object);

/// Switches an object and every parent of it on while it lives, and, for each
/// one it switches on, those siblings off that sit at the same point of the
/// parent (same anchors, pivot and position): alternatives that the game shows
/// one at a time, such as two buttons or two tabs sharing a place. Then it
/// puts each back as it was.
class ShownWithParents {
 public:
  explicit ShownWithParents(engine::GameObject& object);
  ~ShownWithParents();
  ShownWithParents(const ShownWithParents&) = delete;
  ShownWithParents& operator=(const ShownWithParents&) = delete;

 private:
  std::vector<engine::Ref<engine::GameObject>> switchedOn_;
  std::vector<engine::Ref<engine::GameObject>> switchedOff_;
};

}  // namespace testing_support
