#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/rect.hpp"

namespace engine {

class Canvas;
class RectTransform;
class Scene;

namespace detail {
/// The awake RectTransforms of one engine, so that the frame's layout pass
/// finds what changed without walking every canvas's tree.
class RectTransformSet : public EngineSystem {
 public:
  void Add(RectTransform& rect);
  void Remove(RectTransform& rect);
  /// Lays out the root canvases, then every object whose transform changed
  /// since its last layout (with its chain of parents).
  void LayOutChanged(const std::vector<Canvas*>& rootCanvases);
  /// Bumped whenever a RectTransform comes or goes.
  [[nodiscard]] static std::uint64_t generation() { return generation_; }

 private:
  friend class engine::RectTransform;
  std::vector<RectTransform*> rects_;
  inline static std::uint64_t generation_ = 1;
};
}  // namespace detail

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
/// at the start of each frame the UI event system re-derives the root
/// canvases and every object whose transform changed since its last layout
/// (its own or a parent's move, a new parent), so a re-parented object takes
/// its place from its layout in the new parent; conversions re-derive the
/// chain they use.
/// A parent without a RectTransform counts as a rectangle of size 0 at its
/// origin.
class RectTransform : public Component {
 public:
  /// A new UI object with a RectTransform, under `parent` when one is given.
  static RectTransform& Create(Scene& scene, std::string name, RectTransform* parent = nullptr);

  RectTransform();
  ~RectTransform() override;
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;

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

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Canvas;
  friend class detail::RectTransformSet;
  /// Own local position from the layout; the root canvas drives its fields first.
  void ApplyLayout();

  // The parent's RectTransform, looked up again when the parent or the set of
  // RectTransforms changed.
  mutable RectTransform* parentRect_ = nullptr;
  mutable const Transform* parentRectOf_ = nullptr;
  mutable std::uint64_t parentRectGeneration_ = 0;
  Ref<Canvas> canvas_;                         // the Canvas on this object, once either is awake
  std::uint64_t laidOutVersion_ = UINT64_MAX;  // transform version after the last layout

  Vector2 anchorMin_{0.5f};
  Vector2 anchorMax_{0.5f};
  Vector2 pivot_{0.5f};
  Vector2 anchoredPosition_{0.0f};
  Vector2 sizeDelta_{100.0f};
};

}  // namespace engine
