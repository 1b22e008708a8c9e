#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/render/color.hpp"
#include "platform/render/material.hpp"
#include "platform/ui/rect.hpp"

namespace engine {

class Canvas;
class RectTransform;

/// Something a canvas draws in its object's RectTransform: the base of texts
/// and images. Drawn, and hit by pointers, while active and enabled under an
/// enabled canvas; an object needs a RectTransform to be drawn or hit.
class Graphic : public Component {
 public:
  /// Tint (text colour, image multiplier); white by default.
  [[nodiscard]] const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  /// Whether pointers hit it (and stop there). True by default.
  [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  [[nodiscard]] RectTransform* rectTransform() const;
  /// The nearest canvas among this object and its parents, or nullptr.
  [[nodiscard]] Canvas* canvas() const;

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

/// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// A line or block of text (UTF-8), drawn in the graphic's colour, wrapped
/// between words to its rectangle's width (see FitText).
class Text : public Graphic {
 public:
  [[nodiscard]] const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  /// Pixels on a canvas of scale 1; at least 1 (smaller values read 1).
  [[nodiscard]] int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  [[nodiscard]] TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  /// Best fit: where the text does not fit its rectangle at fontSize, it is
  /// drawn at the largest size down to resizeTextMinSize that fits. Off by default.
  [[nodiscard]] bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool bestFit) { bestFit_ = bestFit; }
  /// The smallest size of best fit, on a canvas of scale 1; at least 1.
  [[nodiscard]] int resizeTextMinSize() const { return minSize_; }
  void SetResizeTextMinSize(int size) { minSize_ = size < 1 ? 1 : size; }

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool bestFit_ = false;
  int minSize_ = 10;
};

/// A texture drawn as it is, for example what a camera renders into.
class RawImage : public Graphic {
 public:
  [[nodiscard]] const TextureBinding& texture() const { return texture_; }
  void SetTexture(TextureBinding texture) { texture_ = std::move(texture); }
  /// The part of the texture shown, in texture fractions; the whole by default.
  [[nodiscard]] const Rect& uvRect() const { return uvRect_; }
  void SetUvRect(const Rect& rect) { uvRect_ = rect; }

 private:
  TextureBinding texture_;
  Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
