/*
 * Derives the place and size of UI rectangles from their anchors, pivot and parent rectangle, and
 * writes the position into the transform. Setters lay out at once, and Refresh carries a change
 * down to the children where they depend on it. LayOutChanged catches up with root canvases and
 * with transforms whose version has moved since their last layout. Sizes are not stored: rect()
 * works them out through the parents on each call.
 */
#include "platform/ui/rect_transform.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/canvas.hpp"

namespace engine {

// Any RectTransform that comes or goes may be some object's parent rectangle.
RectTransform::RectTransform() { ++detail::RectTransformSet::generation_; }
RectTransform::~RectTransform() { ++detail::RectTransformSet::generation_; }

void RectTransform::Awake() {
  gameObject().scene()->engine().System<detail::RectTransformSet>().Add(*this);
  canvas_ = GetComponent<Canvas>();
  Refresh();
}

void RectTransform::OnDestroy() {
  // FindSystem rather than System, so that destroying a rectangle does not create the set.
  if (auto* set = gameObject().scene()->engine().FindSystem<detail::RectTransformSet>()) {
    set->Remove(*this);
  }
}

RectTransform& RectTransform::Create(Scene& scene, std::string name, RectTransform* parent) {
  GameObject& object =
      scene.CreateGameObject(std::move(name), parent ? &parent->transform() : nullptr);
  return object.AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
  anchorMin_ = anchor;
  Refresh();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
  anchorMax_ = anchor;
  Refresh();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Refresh();
}

void RectTransform::SetPivot(Vector2 pivot) {
  pivot_ = pivot;
  Refresh();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  anchoredPosition_ = position;
  ApplyLayout();  // children sit relative to this pivot: they do not move locally
}

void RectTransform::SetSizeDelta(Vector2 size) {
  sizeDelta_ = size;
  Refresh();
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  const std::uint64_t generation = detail::RectTransformSet::generation();
  // The cached answer, null included, holds only while the parent and the generation are
  // unchanged. The destroyed() test covers a parent rectangle that is marked as destroyed but not
  // yet deleted, which has not moved the generation.
  if (parent != parentRectOf_ || generation != parentRectGeneration_ ||
      (parentRect_ && parentRect_->destroyed())) {
    parentRect_ = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    parentRectOf_ = parent;
    parentRectGeneration_ = generation;
  }
  return parentRect_;
}

Rect RectTransform::rect() const {
  const RectTransform* parent = parentRect();
  const Vector2 parentSize = parent ? parent->rect().size() : Vector2{0.0f};
  // For a parent of 200 by 100, anchors (0, 0) to (1, 0), a size delta of (-20, 30) and a centred
  // pivot, the size is (180, 30) and the rectangle starts at (-90, -15).
  const Vector2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::ApplyLayout() {
  // Comes first, so that what the canvas changes on this rectangle is in place before the layout
  // is read.
  if (Canvas* canvas = canvas_.get(); canvas && canvas->isRootCanvas()) {
    canvas->DriveRootLayout(*this);
  }
  const RectTransform* parent = parentRect();
  const Rect area = parent ? parent->rect() : Rect{};
  const Vector2 low = area.min() + area.size() * anchorMin_;
  const Vector2 high = area.min() + area.size() * anchorMax_;
  // The pivot picks a point between the anchors. In the example at rect(), with the parent's pivot
  // centred too and an anchored position of (0, 15), x is -100 + 200 * 0.5 = 0 and y is -50 + 15 =
  // -35.
  const Vector2 local = low + (high - low) * pivot_ + anchoredPosition_;
  Transform& own = transform();
  const Vector3 current = own.localPosition();
  // Only real changes touch the transform, whose version physics watches.
  if (current.x != local.x || current.y != local.y) {
    own.SetLocalPosition({local.x, local.y, current.z});
  }
  // Taken after the write above, so LayOutChanged reacts to later changes and not to this one.
  laidOutVersion_ = own.version();
}

void RectTransform::Refresh() {
  ApplyLayout();
  for (const Transform* child : transform().children()) {
    // Stops at a child without a RectTransform; rectangles below it have no parent rectangle to
    // follow.
    if (auto* rectChild = child->gameObject().GetComponent<RectTransform>()) rectChild->Refresh();
  }
}

void RectTransform::RefreshChain() {
  std::vector<RectTransform*> chain;
  for (RectTransform* link = this; link; link = link->parentRect()) chain.push_back(link);
  // Root first, so anything a root canvas changes is in place before the links below it are
  // placed.
  for (auto link = chain.rbegin(); link != chain.rend(); ++link) (*link)->ApplyLayout();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  RefreshChain();
  const Rect local = rect();
  const Matrix4x4 toWorld = transform().localToWorldMatrix();
  const auto corner = [&toWorld](float x, float y) {
    return Vector3(toWorld * Vector4(x, y, 0.0f, 1.0f));
  };
  const Vector2 low = local.min();
  const Vector2 high = local.max();
  // Clockwise from the lower left in local space, when the size is positive.
  return {corner(low.x, low.y), corner(low.x, high.y), corner(high.x, high.y),
          corner(high.x, low.y)};
}

namespace detail {

// Keeps a plain pointer, so OnDestroy must take it out before the rectangle is deleted.
void RectTransformSet::Add(RectTransform& rect) { rects_.push_back(&rect); }

void RectTransformSet::Remove(RectTransform& rect) { std::erase(rects_, &rect); }

void RectTransformSet::LayOutChanged(const std::vector<Canvas*>& rootCanvases) {
  // Screen size and scale reach a root canvas without touching its transform.
  for (Canvas* canvas : rootCanvases) {
    if (RectTransform* rect = canvas->rectTransform()) rect->ApplyLayout();
  }
  for (RectTransform* rect : rects_) {
    if (rect->transform().version() != rect->laidOutVersion_) rect->RefreshChain();
  }
}

}  // namespace detail

}  // namespace engine
