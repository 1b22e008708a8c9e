#pragma once

#include <memory>
#include <string>

#include "platform/window/picture.hpp"
#include "platform/window/sdl_fwd.hpp"

namespace engine {

/// How the window opens.
struct WindowOptions {
  std::string title = "Bus Drive";
  /// Pixels of the drawing area; full screen takes the desktop's size instead.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// Asks presenting to wait for the display's refresh (the driver may
  /// accept and still not wait: see GameWindow::Present).
  bool vsync = true;
  /// SDL's video driver by name ("offscreen" draws with no display at all,
  /// for tests and screenshots); empty lets SDL choose.
  std::string videoDriver;
};

/// A window with an OpenGL 3.3 core context, current on the calling thread
/// while the window lives. One at a time: it starts SDL and shuts it down.
class GameWindow {
 public:
  /// Opens the window; nullptr, with SDL's reason in `error`, when it cannot.
  [[nodiscard]] static std::unique_ptr<GameWindow> Open(const WindowOptions& options,
                                                        std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  [[nodiscard]] SDL_Window* sdl() const { return window_; }
  /// The drawing area in pixels, now.
  [[nodiscard]] int width() const;
  [[nodiscard]] int height() const;
  [[nodiscard]] bool fullscreen() const;
  /// Whether what it draws reaches a display; false on SDL's offscreen
  /// driver, which SDL also falls back to when it finds no display.
  [[nodiscard]] bool shown() const { return shown_; }
  /// The refresh rate of the display the window is on, in frames a second;
  /// 0 when the display does not tell.
  [[nodiscard]] int refreshRate() const;

  /// The frame drawn so far, read back from the framebuffer (before Present).
  [[nodiscard]] Picture Capture() const;
  /// Shows the frame drawn. Whether it waits for the display is up to the
  /// driver, whatever the swap interval: a loop paces itself (see
  /// frame_pacing.hpp). A window that is not shown waits for the frame to
  /// be drawn instead, since nothing else would.
  void Present();

 private:
  GameWindow(SDL_Window* window, SDL_GLContext context, bool shown)
      : window_(window), context_(context), shown_(shown) {}

  SDL_Window* window_;
  SDL_GLContext context_;
  bool shown_;
};

}  // namespace engine
