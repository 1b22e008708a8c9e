#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/window/ui_controls.hpp"
#include "platform/window/ui_text.hpp"

struct ImGuiContext;

namespace engine {

class GpuTextures;
class Graphic;

/// Draws the running engine's UI canvases over the 3D view with Dear ImGui's
/// draw lists, in the toolkit's drawing order (GraphicsInDrawingOrder): images
/// (sprite or plain, fill amount and method, preserved aspect), raw images
/// (pictures or what a camera renders into a render texture), texts (wrapped
/// and best fit by FitText with the typeface's own glyph widths), and the
/// state of the controls: toggles' check boxes, sliders' tracks and handles,
/// choice lists' arrows and open lists, the caret of the input field being
/// edited. A control that is not interactable is drawn greyed with everything
/// under it. Sliced and tiled images draw as simple ones.
///
/// Pointer input does not go through ImGui: the front end feeds the runtime's
/// input, and the UI event system clicks the buttons. Only an open choice
/// list takes presses here (PressOpenList), as a pop-up that blocks what is
/// under it. Owns its ImGui context; needs the GL context current.
class UiPainter {
 public:
  /// Colour multiplier of a control that is not interactable.
  static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  explicit UiPainter(GpuTextures& textures,
                     const std::filesystem::path& fontFile = FontSet::kDefaultFontFile);
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  /// Draws into the bound framebuffer, `width` x `height` pixels; `seconds`
  /// drives the caret's blink.
  void Paint(int width, int height, double seconds);

  /// A press at `screenPoint` (pixels from the lower left) while a choice
  /// list is open: picks the option under it or closes the list. True when a
  /// list was open, so the press belongs to it and not to the game.
  bool PressOpenList(Vector2 screenPoint);
  /// The OpenGL draw calls the last Paint made (one per texture and clip change).
  [[nodiscard]] int drawCalls() const { return drawCalls_; }

 private:
  void PaintGraphic(ImDrawList& list, Graphic& graphic, double seconds);

  GpuTextures& textures_;
  ImGuiContext* context_;
  std::unique_ptr<FontSet> fonts_;
  std::vector<OpenList> openLists_;
  float screenHeight_ = 0.0f;
  int drawCalls_ = 0;
};

}  // namespace engine
