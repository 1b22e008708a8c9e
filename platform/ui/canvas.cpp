/*
 * Fits canvases to the screen and works out the order in which their graphics are drawn. Enabled
 * canvases register in the engine's CanvasSet; RootCanvases filters that set, and
 * GraphicsInDrawingOrder walks each root's tree into layers, sorts them and joins them into one
 * list. On the layout side, changes to a scale setting or the resolution refresh the canvas's
 * RectTransform, and DriveRootLayout computes a root's rect from the screen size and scaleFactor.
 */
#include "platform/ui/canvas.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/app/screen.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

// ---------------------------------------------------------------------------
// Canvas

Canvas& Canvas::Create(Scene& scene, std::string name, int sortingOrder) {
  GameObject& object = scene.CreateGameObject(std::move(name));
  // Added before the Canvas, whose Awake and OnEnable look it up on the same object.
  object.AddComponent<RectTransform>();
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.SetSortingOrder(sortingOrder);
  return canvas;
}

// Asks the scaler and the screen on each call and caches nothing, so the result follows a
// resolution change at once.
float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  if (scaler && scaler->enabled()) {
    const ScreenState& screen = Screen::State();
    return scaler->ScaleFor(
        {static_cast<float>(screen.width()), static_cast<float>(screen.height())});
  }
  return scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
  // Written as a negated test so that NaN is refused too; factor <= 0 would let it through.
  if (!(factor > 0.0f)) {
    Debug::LogError(fmt::format("Canvas \"{}\": scale factor {} is not positive", name(), factor));
    return;
  }
  scaleFactor_ = factor;
  RefreshLayout();
}

// Disabled canvases among the parents count as well, so disabling an outer canvas does not turn
// the inner ones into roots.
bool Canvas::isRootCanvas() const {
  for (const Transform* parent = transform().parent(); parent; parent = parent->parent()) {
    if (parent->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (const Transform* parent = transform().parent(); parent; parent = parent->parent()) {
    // No stop at the first match: the last canvas found on the way up is the outermost.
    if (Canvas* found = parent->gameObject().GetComponent<Canvas>()) root = found;
  }
  return *root;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::Awake() {
  if (RectTransform* rect = rectTransform()) rect->canvas_ = this;
}

void Canvas::OnEnable() {
  gameObject().scene()->engine().System<detail::CanvasSet>().Add(*this);
  // Decided once per enabling; only a root listens for resolution changes itself.
  if (isRootCanvas()) {
    screenChanged_ = Screen::State().resolutionChanged.Subscribe([this] { RefreshLayout(); });
  }
  RefreshLayout();
}

void Canvas::OnDisable() {
  // The subscribed callback holds a plain pointer to this canvas, so the connection must not
  // outlive the enabled state.
  screenChanged_.Disconnect();
  gameObject().scene()->engine().System<detail::CanvasSet>().Remove(*this);
}

void Canvas::RefreshLayout() {
  if (RectTransform* rect = rectTransform()) rect->Refresh();
}

// On a 1920x1080 screen with scale 2, the size becomes 960x540 canvas units, which the local scale
// of 2 brings back to the full screen, centred at (960, 540).
void Canvas::DriveRootLayout(RectTransform& rect) {
  const ScreenState& screen = Screen::State();
  const Vector2 size{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  const float scale = scaleFactor();
  rect.anchorMin_ = Vector2{0.0f};
  rect.anchorMax_ = Vector2{0.0f};
  rect.pivot_ = Vector2{0.5f};
  rect.sizeDelta_ = size / scale;
  rect.anchoredPosition_ = size * 0.5f;
  Transform& own = transform();
  // Compared first, so an unchanged scale or rotation causes no setter call.
  if (own.localScale() != Vector3{scale}) own.SetLocalScale(Vector3{scale});
  if (own.localRotation() != Quaternion{1.0f, 0.0f, 0.0f, 0.0f}) {
    own.SetLocalRotation(Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
  }
}

// ---------------------------------------------------------------------------
// CanvasScaler

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
  mode_ = mode;
  RefreshCanvas();
}

void CanvasScaler::SetScaleFactor(float factor) {
  if (!(factor > 0.0f)) {
    Debug::LogError(
        fmt::format("CanvasScaler \"{}\": scale factor {} is not positive", name(), factor));
    return;
  }
  scaleFactor_ = factor;
  RefreshCanvas();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
  // ScaleFor divides by both sides, so zero must not get in; the negated test also stops NaN.
  if (!(resolution.x > 0.0f && resolution.y > 0.0f)) {
    Debug::LogError(fmt::format("CanvasScaler \"{}\": reference resolution {}x{} is not positive",
                                name(), resolution.x, resolution.y));
    return;
  }
  reference_ = resolution;
  RefreshCanvas();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = Clamp01(match);
  RefreshCanvas();
}

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
  // Blending in log space keeps halving and doubling symmetric.
  const float widthScale = std::log2(screenSize.x / reference_.x);
  const float heightScale = std::log2(screenSize.y / reference_.y);
  // A screen twice the reference width and half its height gives 1 and -1; at match 0.5 they
  // cancel to a scale of 1, where averaging the plain ratios would give 1.25.
  const float scale = std::exp2(widthScale + (heightScale - widthScale) * match_);
  // A screen side of zero makes the logarithm infinite and the result 0 or NaN. Falling back to 1
  // matters because DriveRootLayout divides by the scale.
  return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

void CanvasScaler::RefreshCanvas() {
  if (Canvas* canvas = GetComponent<Canvas>()) {
    if (RectTransform* rect = canvas->rectTransform()) rect->Refresh();
  }
}

// ---------------------------------------------------------------------------
// Drawing order

namespace {

// Graphics that share one sorting step, kept in tree order.
struct Layer {
  int sortingOrder;
  std::vector<Graphic*> graphics;
};

// Walks the tree depth-first, adding graphics to layers[layer]. The layer is passed as an index
// because push_back may move the elements, and by value so that a nested canvas redirects only its
// own subtree, not its siblings. `root` skips the canvas check, as the caller has already made
// that layer.
void CollectLayer(GameObject& object, std::size_t layer, std::vector<Layer>& layers, bool root) {
  if (!object.activeInHierarchy()) return;
  if (!root) {
    if (const Canvas* nested = object.GetComponent<Canvas>()) {
      // Prunes the whole subtree, including deeper canvases that override sorting.
      if (!nested->enabled()) return;
      if (nested->overrideSorting()) {
        layers.push_back({nested->sortingOrder(), {}});
        layer = layers.size() - 1;
      }
    }
  }
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    // A disabled graphic is left out, but its children are still visited below.
    if (graphic->isActiveAndEnabled()) layers[layer].graphics.push_back(graphic);
  }
  for (const Transform* child : object.transform().children()) {
    CollectLayer(child->gameObject(), layer, layers, false);
  }
}

}  // namespace

std::vector<Canvas*> RootCanvases() {
  const auto* set = Engine::Current().FindSystem<detail::CanvasSet>();
  std::vector<Canvas*> roots = set ? set->Live() : std::vector<Canvas*>{};
  // The set holds nested canvases too; those are reached through their root's tree.
  std::erase_if(roots, [](const Canvas* canvas) { return !canvas->isRootCanvas(); });
  return roots;
}

// Say root A has order 0 and holds an overriding canvas of order 10, and root B has order 5. The
// layers are collected as 0, 10, 5 and sorted to 0, 5, 10, so the nested canvas draws over B.
std::vector<Graphic*> GraphicsInDrawingOrder() {
  std::vector<Layer> layers;
  for (Canvas* canvas : RootCanvases()) {
    layers.push_back({canvas->sortingOrder(), {}});
    CollectLayer(canvas->gameObject(), layers.size() - 1, layers, true);
  }
  // Stable: equal orders keep creation order, and nested layers their tree order.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Layer& a, const Layer& b) { return a.sortingOrder < b.sortingOrder; });
  std::vector<Graphic*> drawn;
  for (const Layer& layer : layers)
    drawn.insert(drawn.end(), layer.graphics.begin(), layer.graphics.end());
  return drawn;
}

namespace detail {

void CanvasSet::Remove(Canvas& canvas) {
  // Entries whose canvas is already destroyed are swept out along the way.
  std::erase_if(canvases_,
                [&canvas](const Ref<Canvas>& entry) { return !entry || entry.get() == &canvas; });
}

std::vector<Canvas*> CanvasSet::Live() const {
  std::vector<Canvas*> live;
  for (const Ref<Canvas>& entry : canvases_) {
    if (Canvas* canvas = entry.get()) live.push_back(canvas);
  }
  // Add appends, so a canvas that is disabled and enabled again moves to the end of the set;
  // sorting restores creation order.
  std::sort(live.begin(), live.end(), [](const Canvas* a, const Canvas* b) {
    return a->gameObject().creationOrder() < b->gameObject().creationOrder();
  });
  return live;
}

}  // namespace detail

}  // namespace engine
