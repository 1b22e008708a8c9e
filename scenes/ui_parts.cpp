/*
 * Builds canvas pieces from rectangles, images, texts and buttons under a parent that the caller
 * gives. Box and Cover make the rectangles, Paint, Write and the button helpers put components on
 * them, and the panel and dialog helpers combine these and add a canvas with its own sorting
 * order. Panels and dialogs are returned already hidden, so the caller fills them and activates
 * their object to show them. No state is kept here between calls.
 */
#include "scenes/ui_parts.hpp"

#include "platform/ui/canvas.hpp"
#include "scenes/button_binding.hpp"
#include "ui/sort_order_canvas.hpp"

namespace busdrive::scenes {

engine::RectTransform& Box(engine::Scene& scene, std::string name, engine::RectTransform& parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  engine::RectTransform& rect = engine::RectTransform::Create(scene, std::move(name), &parent);
  // With both anchors on one point, the size delta is the rectangle's own size. The pivot is that
  // same point, so anchor {1, 1} with position {-20, -20} puts the top right corner 20 units
  // inside the parent's.
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

engine::RectTransform& Cover(engine::Scene& scene, std::string name,
                             engine::RectTransform& parent) {
  engine::RectTransform& rect = engine::RectTransform::Create(scene, std::move(name), &parent);
  // Here the anchors span the parent, so the size delta is added to the parent's size, and zero
  // makes the two equal.
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  return rect;
}

engine::Image& Paint(engine::RectTransform& rect, const engine::Color& color) {
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.SetColor(color);
  return image;
}

engine::Text& Write(engine::RectTransform& rect, std::string text, int fontSize) {
  auto& label = rect.gameObject().AddComponent<engine::Text>();
  label.SetText(std::move(text));
  label.SetFontSize(fontSize);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  label.SetColor(kTextColor);
  label.SetResizeTextForBestFit(true);
  label.SetResizeTextMinSize(kSmallestFontSize);
  return label;
}

engine::Button& AddLabelledButton(engine::Scene& scene, engine::RectTransform& parent,
                                  std::string label, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 size) {
  // The object's name is built from a copy, because the label itself is still needed below and is
  // moved from only there.
  engine::RectTransform& rect = Box(scene, label + " Button", parent, anchor, position, size);
  Paint(rect, kButtonColor);
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  // The text goes on a child that covers the button, apart from the image, which is on the
  // button's own object.
  Write(Cover(scene, "Label", rect), std::move(label), 36);
  return button;
}

engine::Button& AddButton(engine::Scene& scene, engine::RectTransform& parent, std::string label,
                          engine::Vector2 anchor, engine::Vector2 position,
                          std::function<void()> action, engine::Vector2 size) {
  engine::Button& button =
      AddLabelledButton(scene, parent, std::move(label), anchor, position, size);
  button.gameObject().AddComponent<ButtonBinding>(std::move(action));
  return button;
}

namespace {

// How far a backdrop reaches beyond its dialog on every side, in canvas units:
// past the edges of any screen the canvas scaler makes.
constexpr float kBackdropReach = 10000.0f;

}  // namespace

engine::Canvas& DrawOnOwnLayer(engine::RectTransform& rect, int sortingOrder) {
  auto& layer = rect.gameObject().AddComponent<engine::Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(sortingOrder);
  return layer;
}

engine::RectTransform& PanelOnLayer(engine::Scene& scene, std::string name,
                                    engine::RectTransform& hud, engine::Vector2 size,
                                    int sortingOrder) {
  engine::RectTransform& rect = Box(scene, std::move(name), hud, {0.5f, 0.5f}, {0, 0}, size);
  Paint(rect, kPanelColor);
  DrawOnOwnLayer(rect, sortingOrder);
  Hidden(rect);
  return rect;
}

void MakeDialog(engine::Scene& scene, engine::RectTransform& rect) {
  engine::RectTransform& backdrop = Cover(scene, "Backdrop", rect);
  // The delta adds to the dialog's size on both axes: a dialog 800 wide gets a backdrop of 800 +
  // 20000 = 20800. It is made before the background, which therefore draws over it.
  backdrop.SetSizeDelta(engine::Vector2{2.0f * kBackdropReach});
  Paint(backdrop, kBackdropColor);
  Paint(Cover(scene, "Background", rect), kDialogColor);
}

engine::RectTransform& DialogOnLayer(engine::Scene& scene, std::string name,
                                     engine::RectTransform& hud, engine::Vector2 size,
                                     int sortingOrder) {
  engine::RectTransform& rect = Box(scene, std::move(name), hud, {0.5f, 0.5f}, {0, 0}, size);
  // Filled before it is returned, so the backdrop and background come ahead of the children a
  // caller adds.
  MakeDialog(scene, rect);
  DrawOnOwnLayer(rect, sortingOrder);
  Hidden(rect);
  return rect;
}

engine::RectTransform& ModalScreen(engine::Scene& scene, std::string name,
                                   engine::RectTransform& hud, engine::Vector2 size,
                                   int sortingOrder) {
  engine::RectTransform& rect = DialogOnLayer(scene, std::move(name), hud, size, sortingOrder);
  // Needs the canvas that DialogOnLayer has already put on this object. The object is still hidden
  // here, so the field is set before the screen is first shown.
  rect.gameObject().AddComponent<Korvane::UI::SortOrderCanvas>().canvas =
      rect.gameObject().GetComponent<engine::Canvas>();
  return rect;
}

engine::GameObject& Hidden(engine::RectTransform& rect) {
  rect.gameObject().SetActive(false);
  return rect.gameObject();
}

}  // namespace busdrive::scenes
