/*
 * Plays an engine in an SDL offscreen window and measures the pictures it draws. The constructor
 * opens the window and puts a front end on it; Frames then presents, pumps events and plays, in
 * that order, and Click queues mouse events for a later Frames to take. The free functions work on
 * captured pictures and convert between two systems: screen points count y from the bottom,
 * picture pixels from the top. Callers check open() before anything else, since the other methods
 * use the window without a check.
 */
#include "tests/window/offscreen_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/mesh_renderer.hpp"

namespace window_tests {

OffscreenWindow::OffscreenWindow(engine::Engine& engine, int width, int height) {
  engine::WindowOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  options.videoDriver = "offscreen";
  std::string error;
  window_ = engine::GameWindow::Open(options, error);
  if (!window_) {
    ADD_FAILURE() << "no offscreen window: " << error;
    return;
  }
  // The front end refers to the window, so window_ is declared before it in the class and outlives
  // it on destruction.
  frontEnd_ = std::make_unique<engine::FrontEnd>(engine, *window_);
}

void OffscreenWindow::Frames(int count, float dt) {
  for (int frame = 0; frame < count; ++frame) {
    // A frame is presented only once another follows it, so after Frames returns the last one is
    // still there for Capture to read.
    if (drawn_) window_->Present();
    frontEnd_->PumpEvents();
    if (beforeFrame_) beforeFrame_(dt);
    frontEnd_->Frame(dt);
    drawn_ = true;
  }
}

void OffscreenWindow::Click(engine::Vector2 screenPoint, bool hold) const {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.windowID = SDL_GetWindowID(window_->sdl());
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.clicks = 1;
  event.button.x = static_cast<int>(screenPoint.x);
  // Window events count y from the top: in a window 360 high, screen y 0 becomes 359 and 359
  // becomes 0.
  event.button.y = window_->height() - 1 - static_cast<int>(screenPoint.y);
  SDL_PushEvent(&event);
  if (hold) return;
  event.type = SDL_MOUSEBUTTONUP;
  event.button.state = SDL_RELEASED;
  SDL_PushEvent(&event);
}

float Luminance(const engine::Color& color) {
  return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
}

float ColorDistance(const engine::Color& a, const engine::Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

PictureBox BoxOf(engine::RectTransform& rect, int height) {
  const auto corners = rect.GetWorldCorners();
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const auto& corner : corners) {
    minX = std::min(minX, corner.x);
    maxX = std::max(maxX, corner.x);
    minY = std::min(minY, corner.y);
    maxY = std::max(maxY, corner.y);
  }
  // Edges are rounded inwards so that partly covered pixels stay out. With x from 10.3 to 20.7, y
  // from 5.2 to 15.8 and a height of 100, the box is left 11, top 85, right 20, bottom 94; right
  // and bottom are exclusive.
  return {static_cast<int>(std::ceil(minX)), height - static_cast<int>(std::floor(maxY)),
          static_cast<int>(std::floor(maxX)), height - static_cast<int>(std::ceil(minY))};
}

float ShareUnlike(const engine::Picture& picture, const PictureBox& box, const engine::Color& color,
                  float tolerance) {
  int unlike = 0;
  int total = 0;
  for (int y = std::max(box.top, 0); y < std::min(box.bottom, picture.height); ++y) {
    for (int x = std::max(box.left, 0); x < std::min(box.right, picture.width); ++x) {
      ++total;
      if (ColorDistance(picture.At(x, y), color) > tolerance) ++unlike;
    }
  }
  // A box that is empty or wholly outside the picture has no pixels to count and gives 0, which
  // reads the same as a perfect match.
  return total == 0 ? 0.0f : static_cast<float>(unlike) / static_cast<float>(total);
}

engine::Color AtScreenPoint(const engine::Picture& picture, engine::Vector2 point) {
  return picture.At(static_cast<int>(point.x), picture.height - 1 - static_cast<int>(point.y));
}

void KeepForViewing(const engine::Picture& picture, const std::string& name) {
  const char* keep = std::getenv("BUSDRIVE_SCREENSHOTS");
  if (!keep) return;
  std::string error;
  EXPECT_TRUE(engine::WritePng(picture, std::filesystem::path(keep) / (name + ".png"), error))
      << error;
}

bool LitFrom(const engine::Color& seen, const engine::Color& paint, float tolerance) {
  // The factor that brings the paint closest to the seen colour, by least squares. Paint (0.8,
  // 0.4, 0.2) seen as (0.4, 0.2, 0.1) gives 0.42 / 0.84 = 0.5. Black paint gives 0 / 0, and the
  // comparison below is then false.
  const float light = (seen.r * paint.r + seen.g * paint.g + seen.b * paint.b) /
                      (paint.r * paint.r + paint.g * paint.g + paint.b * paint.b);
  // Without a least light, a nearly black pixel would match any paint scaled down to almost
  // nothing.
  return light > 0.3f &&
         ColorDistance(seen, {paint.r * light, paint.g * light, paint.b * light, 1.0f}) < tolerance;
}

PartsSeen SeenParts(const engine::Picture& picture, const engine::GameObject& object,
                    const engine::Camera& eye, float tolerance) {
  PartsSeen seen;
  for (const auto* part : object.GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!part->sharedMaterial()) continue;
    const engine::Vector3 point = eye.WorldToScreenPoint(part->bounds().center);
    // A point behind the camera has no useful x and y, and the other limits keep the pixel read
    // below inside the picture.
    if (point.z <= 0.0f || point.x < 0.0f || point.y < 0.0f ||
        point.x >= static_cast<float>(picture.width) ||
        point.y >= static_cast<float>(picture.height)) {
      continue;
    }
    // Counted before the colour is looked at: a part whose middle is hidden by something of
    // another colour is on screen but not in colour.
    ++seen.onScreen;
    if (LitFrom(AtScreenPoint(picture, {point.x, point.y}), part->sharedMaterial()->color(),
                tolerance)) {
      ++seen.inColour;
    }
  }
  return seen;
}

}  // namespace window_tests
