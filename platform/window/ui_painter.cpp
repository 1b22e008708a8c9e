/*
 * Turns the UI's graphics into one ImGui frame and renders it with OpenGL. Paint walks the
 * graphics in drawing order; PaintGraphic draws each one's picture or text, then the marks of a
 * control on the same object, and sets expanded choice lists aside in openLists_. Those are
 * painted after the walk, so they cover the other graphics. They stay stored until the next Paint,
 * and PressOpenList tests presses against them, so a press meets the layout last drawn. Toolkit
 * positions have y up and ImGui's have y down, so positions are flipped with screenHeight_.
 */
#include "platform/window/ui_painter.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include <backends/imgui_impl_opengl3.h>

#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slider.hpp"
#include "platform/window/gpu_textures.hpp"
#include "platform/window/image_fill.hpp"

namespace engine {
namespace {

Color Multiply(const Color& a, const Color& b) {
  // Alpha is multiplied too, so the tint for disabled controls also makes them half as opaque.
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

ImTextureID TextureId(GLuint texture) {
  // The texture name is widened to pointer size first, as ImTextureID may be a pointer type; the
  // OpenGL backend converts it back when it binds the texture.
  return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
}

/// A rectangle's corners on screen in ImGui's coordinates: lower left, upper
/// left, upper right, lower right, as RectTransform gives them.
using Corners = std::array<ImVec2, 4>;

Corners ScreenCorners(RectTransform& rect, float screenHeight) {
  Corners corners;
  const std::array<Vector3, 4> world = rect.GetWorldCorners();
  // World corners are taken as screen pixels with y up: on a screen 768 high, y = 100 becomes 668.
  for (std::size_t i = 0; i < 4; ++i) corners[i] = {world[i].x, screenHeight - world[i].y};
  return corners;
}

UiBox Bounds(const Corners& corners) {
  // Starts from a real corner rather than from zero, which would stretch the box to the screen's
  // origin. A rotated rectangle yields the upright box that encloses it.
  UiBox box{corners[0], corners[0]};
  for (const ImVec2& corner : corners) {
    box.min = {std::min(box.min.x, corner.x), std::min(box.min.y, corner.y)};
    box.max = {std::max(box.max.x, corner.x), std::max(box.max.y, corner.y)};
  }
  return box;
}

/// The point at (u, v) of the rectangle, (0, 0) its lower left corner.
ImVec2 At(const Corners& corners, Vector2 share) {
  // Built from the rectangle's own edges, so shares follow its rotation and mirroring. Three
  // corners are enough, since the fourth follows from them.
  const ImVec2 origin = corners[0];
  const ImVec2 right{corners[3].x - origin.x, corners[3].y - origin.y};
  const ImVec2 up{corners[1].x - origin.x, corners[1].y - origin.y};
  return {origin.x + right.x * share.x + up.x * share.y,
          origin.y + right.y * share.x + up.y * share.y};
}

/// Triangles of the unit square, drawn over the corners with a texture's
/// part from `uvMin` to `uvMax` (GL texture coordinates, bottom row first).
void PaintTriangles(ImDrawList& list, GLuint texture, const Corners& corners,
                    const std::vector<Vector2>& triangles, Vector2 uvMin, Vector2 uvMax,
                    ImU32 color) {
  if (triangles.empty()) return;
  // The texture is set before space is reserved, so that the vertices land in a draw command that
  // uses it. The pop below keeps later shapes from inheriting it.
  list.PushTextureID(TextureId(texture));
  const int count = static_cast<int>(triangles.size());
  // PrimVtx writes one vertex and one index, so both counts are the number of points. The loop
  // must write exactly what is reserved here.
  list.PrimReserve(count, count);
  for (const Vector2& point : triangles) {
    const Vector2 uv = uvMin + (uvMax - uvMin) * point;
    list.PrimVtx(At(corners, point), {uv.x, uv.y}, color);
  }
  list.PopTextureID();
}

std::vector<Vector2> WholeSquare() { return {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}; }

/// The corners shrunk around their middle to the sprite's proportions.
Corners PreserveAspect(const Corners& corners, float spriteAspect) {
  // Lengths are measured along the edges instead of on the screen's axes, so a rotated image keeps
  // its proportions as well.
  const auto length = [](ImVec2 a, ImVec2 b) { return std::hypot(b.x - a.x, b.y - a.y); };
  const float width = length(corners[0], corners[3]);
  const float height = length(corners[0], corners[1]);
  // A collapsed rectangle or sprite has no proportions to keep, and going on would divide by zero.
  if (width <= 0.0f || height <= 0.0f || spriteAspect <= 0.0f) return corners;
  Vector2 size{1.0f};
  // A square sprite in a 200 x 100 rectangle has 2 > 1, so size.x becomes 0.5 and the picture
  // spans shares 0.25 to 0.75 of the width. In a 100 x 200 rectangle the height is halved instead.
  if (width / height > spriteAspect) {
    size.x = spriteAspect * height / width;
  } else {
    size.y = width / spriteAspect / height;
  }
  const Vector2 low = (Vector2{1.0f} - size) * 0.5f;
  // Keeps the order that Corners promises, because At reads corners 0, 1 and 3 as origin, up and
  // right.
  return {At(corners, low), At(corners, {low.x, low.y + size.y}), At(corners, low + size),
          At(corners, {low.x + size.x, low.y})};
}

void PaintImage(ImDrawList& list, GpuTextures& textures, const Image& image, Corners corners,
                const Color& color) {
  // An image without a sprite samples plain white over the full range, so it shows as its colour
  // alone.
  GLuint texture = textures.white();
  Vector2 uvMin{0.0f};
  Vector2 uvMax{1.0f};
  if (const auto& sprite = image.sprite(); sprite && sprite->texture()) {
    const auto& picture = sprite->texture();
    texture = textures.Picture(picture);
    const Vector2 size{static_cast<float>(picture->width()), static_cast<float>(picture->height())};
    // Pixels become shares of the texture: a sprite from 32 to 64 in a picture 128 wide covers
    // 0.25 to 0.5.
    uvMin = sprite->rect().min() / size;
    uvMax = sprite->rect().max() / size;
    if (image.preserveAspect() && sprite->rect().height > 0.0f) {
      corners = PreserveAspect(corners, sprite->rect().width / sprite->rect().height);
    }
  }
  // The fill is cut from the unit square and mapped afterwards, so it applies to the corners
  // already shrunk for the aspect, and the texture is cropped along with the shape, not squeezed.
  const std::vector<Vector2> triangles =
      image.type() == Image::Type::Filled ? FillTriangles(image.fillMethod(), image.fillOrigin(),
                                                          image.fillClockwise(), image.fillAmount())
                                          : WholeSquare();
  PaintTriangles(list, texture, corners, triangles, uvMin, uvMax, ToImColor(color));
}

/// Greyed when a control that is switched on but not interactable holds it.
bool Greyed(const Graphic& graphic) {
  const Selectable* control = graphic.gameObject().GetComponentInParent<Selectable>();
  return control && control->isActiveAndEnabled() && !control->interactable();
}

template <class Control>
Control* LiveControl(const Graphic& graphic) {
  // Looks at the graphic's own object, unlike Greyed, so a control's marks are not repeated on the
  // graphics beneath it.
  Control* control = graphic.GetComponent<Control>();
  return control && control->isActiveAndEnabled() ? control : nullptr;
}

}  // namespace

UiPainter::UiPainter(GpuTextures& textures, const std::filesystem::path& fontFile)
    : textures_(textures), context_(ImGui::CreateContext()) {
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the player's files
  io.LogFilename = nullptr;
  fonts_ = std::make_unique<FontSet>(fontFile);
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

UiPainter::~UiPainter() {
  // Another ImGui context may be current by now. The backend keeps its data in the current
  // context, so it is shut down there before that context is destroyed.
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

void UiPainter::Paint(int width, int height, double seconds) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
  // ImGui needs a time step above zero. A fixed one will do here, as the caret blinks by
  // `seconds`.
  io.DeltaTime = 1.0f / 60.0f;
  // Set before the walk below, since corners and open lists are computed from it, and kept for the
  // presses that follow.
  screenHeight_ = static_cast<float>(height);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();

  // Emptied on each Paint, so a choice list that has closed or gone drops out and the others get
  // their current box.
  openLists_.clear();
  for (Graphic* graphic : GraphicsInDrawingOrder()) PaintGraphic(list, *graphic, seconds);
  const Vector2 mouse = Input::State().mousePosition();
  for (const OpenList& open : openLists_) {
    open.Paint(list, *fonts_, {mouse.x, screenHeight_ - mouse.y});
  }

  ImGui::Render();
  // The draw data exists only after Render, so counting and drawing both come after it.
  glViewport(0, 0, width, height);
  const ImDrawData& drawn = *ImGui::GetDrawData();
  drawCalls_ = 0;
  for (int list = 0; list < drawn.CmdListsCount; ++list) {
    for (const ImDrawCmd& command : drawn.CmdLists[list]->CmdBuffer) {
      // Callbacks and empty commands issue no indexed draw, so they are left out of the count.
      if (!command.UserCallback && command.ElemCount > 0) ++drawCalls_;
    }
  }
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool UiPainter::PressOpenList(Vector2 screenPoint) {
  bool open = false;
  for (const OpenList& list : openLists_) {
    // A list may have closed since the last Paint; it must not swallow a press meant for the game.
    if (!list.isOpen()) continue;
    open = true;
    // Each open list gets the press, so picking a row in one also closes the others it misses.
    list.Press({screenPoint.x, screenHeight_ - screenPoint.y});
  }
  return open;
}

void UiPainter::PaintGraphic(ImDrawList& list, Graphic& graphic, double seconds) {
  RectTransform* rect = graphic.rectTransform();
  if (!rect) return;
  const Corners corners = ScreenCorners(*rect, screenHeight_);
  const Color tint = Greyed(graphic) ? kDisabledTint : Color::white();
  // The tint is kept apart from the graphic's colour, because the control marks below take the
  // tint alone.
  const Color color = Multiply(graphic.color(), tint);

  if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    PaintImage(list, textures_, *image, corners, color);
  } else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
    const Rect& uv = raw->uvRect();
    PaintTriangles(list, textures_.Resolve(raw->texture()), corners, WholeSquare(), uv.min(),
                   uv.max(), ToImColor(color));
  } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
    // Text is laid out in the upright bounds, so it stays level even when its rectangle is
    // rotated.
    const UiBox box = Bounds(corners);
    const FittedText layout =
        FitText(*text, {box.max.x - box.min.x, box.max.y - box.min.y},
                std::abs(rect->transform().lossyScale().y), FontMeasure(*fonts_));
    const ImVec2 caret = DrawText(list, *fonts_, text->text(), layout, box.min, box.max,
                                  text->alignment(), ToImColor(color));
    const float pixels = layout.pixels;
    const UIEventSystem* events = UIEventSystem::Current();
    const GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    // The caret belongs only to the text that the focused input field edits; other texts on the
    // canvas pass through here without one. DrawText has returned where it goes.
    if (field && field->isFocused() && field->textComponent() == text) {
      PaintCaret(list, caret, pixels, text->color(), seconds);
    }
  }

  // Marks come after the graphic itself so that they lie on top of its picture.
  const UiBox box = Bounds(corners);
  if (const Toggle* toggle = LiveControl<Toggle>(graphic))
    PaintToggleMark(list, box, *toggle, tint);
  if (const Slider* slider = LiveControl<Slider>(graphic)) {
    PaintSliderMarks(list, box, *slider, tint);
  }
  if (Dropdown* dropdown = LiveControl<Dropdown>(graphic)) {
    PaintDropdownArrow(list, box, tint);
    // Only recorded here: painting it now would let graphics later in the order cover the rows.
    if (dropdown->isExpanded()) openLists_.emplace_back(*dropdown, box, screenHeight_);
  }
}

}  // namespace engine
