#pragma once

#include <array>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/rect.hpp"

namespace engine {

class Scene;

/// The rectangle of a UI object, laid out in its parent's rectangle.
///
/// Anchors (fractions of the parent's rectangle, 0..1) give a reference area;
/// `sizeDelta` is what the rectangle is larger than that area; the pivot
/// (fraction of the own rectangle) sits at `anchoredPosition` from the point of
/// the reference area that the pivot names. Sizes and positions are in the
/// parent's units, pixels on a canvas of scale 1.
///
/// The layout decides x and y of the object's Transform local position (the
/// pivot relative to the parent's pivot); z, rotation and scale stay the
/// Transform's own, and world corners follow the whole chain of transforms up
/// to the canvas. Setters re-derive this object and its descendants at once;
/// the UI event system re-derives every canvas's tree at the start of each
/// frame, so a re-parented object takes its place from its layout in the new
/// parent, and conversions re-derive the chain they use.
/// A parent without a RectTransform counts as a rectangle of size 0 at its
/// origin.
class RectTransform : public Component {
 public:
  /// A new UI object with a RectTransform, under `parent` when one is given.
  static RectTransform& Create(Scene& scene, std::string name, RectTransform* parent = nullptr);

  [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
  [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
  [[nodiscard]] Vector2 pivot() const { return pivot_; }
  [[nodiscard]] Vector2 anchoredPosition() const { return anchoredPosition_; }
  [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 anchor);
  void SetAnchorMax(Vector2 anchor);
  /// Both anchors at once.
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 pivot);
  void SetAnchoredPosition(Vector2 position);
  void SetSizeDelta(Vector2 size);

  /// The rectangle in its own local space: the pivot is at (0, 0).
  [[nodiscard]] Rect rect() const;
  /// World corners: lower left, upper left, upper right, lower right. On
  /// screen-space canvases world units are screen pixels.
  [[nodiscard]] std::array<Vector3, 4> GetWorldCorners();

  /// The parent's RectTransform, or nullptr.
  [[nodiscard]] RectTransform* parentRect() const;

  /// Re-derives the local position of this object and its descendants.
  void Refresh();
  /// Brings this object's chain of parents, from its canvas down, up to date.
  void RefreshChain();

  void Awake() override { Refresh(); }

 private:
  friend class Canvas;
  /// Own local position from the layout; the root canvas drives its fields first.
  void ApplyLayout();

  Vector2 anchorMin_{0.5f};
  Vector2 anchorMax_{0.5f};
  Vector2 pivot_{0.5f};
  Vector2 anchoredPosition_{0.0f};
  Vector2 sizeDelta_{100.0f};
};

}  // namespace engine
