#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"

namespace engine {

class Graphic;
class RectTransform;
class Scene;

/// A UI layer drawn over the 3D view (screen space): its RectTransform covers
/// the screen, and world units of its tree are screen pixels.
///
/// Drawing order: root canvases by `sortingOrder` (lower first; equal orders in
/// creation order), each tree depth-first (a parent before its children, then
/// siblings in order), so later means on top. A canvas inside another draws as
/// part of it unless it overrides sorting, which makes it a layer of its own at
/// its sortingOrder. A disabled canvas hides its whole tree.
///
/// A root canvas should be a root object; its RectTransform is driven (anchors
/// and pivot, size = screen / scaleFactor, centred, scaled by scaleFactor) and
/// follows resolution changes. Pointer events need the UIEventSystem, which the
/// host creates (`Engine::System<UIEventSystem>()`).
class Canvas : public Component {
 public:
  /// A root object with a RectTransform and a Canvas.
  static Canvas& Create(Scene& scene, std::string name, int sortingOrder = 0);

  [[nodiscard]] int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// For a canvas inside another: draw at its own sortingOrder.
  [[nodiscard]] bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool overrides) { overrideSorting_ = overrides; }

  /// Screen pixels per canvas unit: from a CanvasScaler on the object when it
  /// has an enabled one, else the own setting (1 by default).
  [[nodiscard]] float scaleFactor() const;
  /// Values that are not positive are refused (logged).
  void SetScaleFactor(float factor);

  /// No canvas among the parents.
  [[nodiscard]] bool isRootCanvas() const;
  /// The outermost canvas of this one's tree (itself for a root).
  [[nodiscard]] Canvas& rootCanvas();
  [[nodiscard]] RectTransform* rectTransform() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RectTransform;
  void DriveRootLayout(RectTransform& rect);
  void RefreshLayout();

  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1.0f;
  Connection screenChanged_;
};

/// Scales a root canvas with the screen, so a layout made for one resolution
/// fits others. Sits next to the Canvas.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode {
    ConstantPixelSize,    ///< scaleFactor as set
    ScaleWithScreenSize,  ///< from the reference resolution
  };

  [[nodiscard]] ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode);
  /// Scale of ConstantPixelSize; not positive values are refused (logged).
  [[nodiscard]] float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);
  /// The resolution the layout was made for; both sides must be positive.
  [[nodiscard]] Vector2 referenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 resolution);
  /// 0 follows the width, 1 the height, between blends them (logarithmically).
  [[nodiscard]] float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);

  /// The canvas scale for a screen of `screenSize` pixels.
  [[nodiscard]] float ScaleFor(Vector2 screenSize) const;

 private:
  void RefreshCanvas();

  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.0f;
  Vector2 reference_{800.0f, 600.0f};
  float match_ = 0.0f;
};

/// The running engine's active and enabled root canvases, in creation order.
[[nodiscard]] std::vector<Canvas*> RootCanvases();

/// Every graphic that is drawn (active and enabled, under an enabled canvas of
/// the loaded scenes), first drawn first. Hit tests read it from the end.
[[nodiscard]] std::vector<Graphic*> GraphicsInDrawingOrder();

namespace detail {
/// The enabled canvases of one engine, kept by the canvases themselves so that
/// finding them never scans every component.
class CanvasSet : public EngineSystem {
 public:
  void Add(Canvas& canvas) { canvases_.emplace_back(&canvas); }
  void Remove(Canvas& canvas);
  /// Live ones, in their objects' creation order.
  [[nodiscard]] std::vector<Canvas*> Live() const;

 private:
  std::vector<Ref<Canvas>> canvases_;
};
}  // namespace detail

}  // namespace engine
