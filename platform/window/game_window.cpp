#include "platform/window/game_window.hpp"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "platform/window/gl.hpp"
#include "platform/window/leak_check.hpp"

namespace engine {
namespace {

constexpr std::string_view kOffscreenDriver = "offscreen";

/// SDL with the video driver asked for; false with SDL's reason.
bool StartSdl(const WindowOptions& options, std::string& error) {
  if (!options.videoDriver.empty()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL's video: ") + SDL_GetError();
    return false;
  }
  // Playing needs no controller: a machine without the joystick layer still plays.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  return true;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
  if (options.width < 1 || options.height < 1) {
    error = "the window needs a positive width and height";
    return nullptr;
  }
  if (!StartSdl(options, error)) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  // No high-DPI drawing area: mouse positions and pixels stay the same units.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width, options.height, flags);
  if (!window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  KeepGlDriverForLeakCheck();
  if (!options.vsync || SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool shown = driver == nullptr || driver != kOffscreenDriver;
  return std::unique_ptr<GameWindow>(new GameWindow(window, context, shown));
}

GameWindow::~GameWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

int GameWindow::width() const {
  int width = 0;
  SDL_GL_GetDrawableSize(window_, &width, nullptr);
  return width;
}

int GameWindow::height() const {
  int height = 0;
  SDL_GL_GetDrawableSize(window_, nullptr, &height);
  return height;
}

int GameWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool GameWindow::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

Picture GameWindow::Capture() const {
  Picture picture{width(), height(), {}};
  const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(picture.height));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  picture.rgba.resize(bottomUp.size());
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(&picture.rgba[static_cast<std::size_t>(y) * row],
                &bottomUp[static_cast<std::size_t>(picture.height - 1 - y) * row], row);
  }
  // The framebuffer's alpha is what the blending left; a picture file shows it opaque.
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  return picture;
}

void GameWindow::Present() {
  SDL_GL_SwapWindow(window_);
  // The offscreen swap shows nothing and neither flushes nor waits: the
  // software renderer then keeps what it allocates for queued draws without
  // bound (about 0.6 MB a frame at 1280 x 720). Waiting keeps one frame in flight.
  if (!shown_) glFinish();
}

}  // namespace engine
