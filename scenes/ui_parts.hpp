#pragma once

#include <functional>
#include <string>

#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/color.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace busdrive::scenes {

/// Colours of the bus scene's panels and their text.
inline const engine::Color kPanelColor{0.08f, 0.1f, 0.14f, 0.85f};
inline const engine::Color kTextColor = engine::Color::white();
inline const engine::Color kButtonColor{0.15f, 0.55f, 0.25f, 1.0f};
/// A dialog's own ground: the panel colour, near opaque.
inline const engine::Color kDialogColor{0.08f, 0.1f, 0.14f, 0.96f};
/// Behind a modal screen: 60 % black over everything below.
inline const engine::Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.6f};
/// The size of a labelled button unless one is given.
inline constexpr engine::Vector2 kButtonSize{320.0f, 90.0f};
/// The smallest text, in units of a canvas laid out for 1920 x 1080: 14
/// pixels on a 900 x 506 screen. Texts shrink down to it to fit.
inline constexpr int kSmallestFontSize = 30;
/// The drawing order of dialogs that do not stop the game (the level
/// picker): above the minimap, below the modal screens that do.
inline constexpr int kDialogLayerOrder = 2;

/// A rectangle anchored at one point of its parent, its pivot on that point.
engine::RectTransform& Box(engine::Scene& scene, std::string name, engine::RectTransform& parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

/// A rectangle covering its parent.
engine::RectTransform& Cover(engine::Scene& scene, std::string name, engine::RectTransform& parent);

/// A plain image of `color` on the rectangle's object.
engine::Image& Paint(engine::RectTransform& rect, const engine::Color& color);

/// Centred white text of `fontSize` on the rectangle's object, wrapped and,
/// where it does not fit, shrunk down to kSmallestFontSize.
engine::Text& Write(engine::RectTransform& rect, std::string text, int fontSize);

/// A labelled button named "<label> Button"; its clicks go to its subscribers.
engine::Button& AddLabelledButton(engine::Scene& scene, engine::RectTransform& parent,
                                  std::string label, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 size = kButtonSize);

/// A labelled button named "<label> Button" that runs `action` when clicked.
engine::Button& AddButton(engine::Scene& scene, engine::RectTransform& parent, std::string label,
                          engine::Vector2 anchor, engine::Vector2 position,
                          std::function<void()> action, engine::Vector2 size = kButtonSize);

/// Draws `rect` and its children on a UI layer of their own at `sortingOrder`.
engine::Canvas& DrawOnOwnLayer(engine::RectTransform& rect, int sortingOrder);

/// A hidden panel centred on `hud`, drawn on a UI layer of its own at
/// `sortingOrder`, above the HUD; what lies beside it stays within reach.
engine::RectTransform& PanelOnLayer(engine::Scene& scene, std::string name,
                                    engine::RectTransform& hud, engine::Vector2 size,
                                    int sortingOrder);

/// Makes `rect` a dialog: its first children are a "Backdrop" that dims the
/// whole screen and takes every pointer that misses the dialog, and a
/// "Background" in kDialogColor; what is added later draws above them.
void MakeDialog(engine::Scene& scene, engine::RectTransform& rect);

/// A hidden dialog (MakeDialog) centred on `hud`, on a UI layer of its own at
/// `sortingOrder`.
engine::RectTransform& DialogOnLayer(engine::Scene& scene, std::string name,
                                     engine::RectTransform& hud, engine::Vector2 size,
                                     int sortingOrder);

/// A hidden dialog on a UI layer of its own at `sortingOrder` that, while
/// shown, draws above the rest and stops game time.
engine::RectTransform& ModalScreen(engine::Scene& scene, std::string name,
                                   engine::RectTransform& hud, engine::Vector2 size,
                                   int sortingOrder);

/// Deactivates the rectangle's object and returns it.
engine::GameObject& Hidden(engine::RectTransform& rect);

}  // namespace busdrive::scenes
