/*
 * Runs the engine inside an SDL window. Waiting events go one by one through a single handler,
 * which turns them into a quit request, a new screen size, a pause state or game input. A frame
 * clears the window, ticks the engine, hands its sounds to the audio device and paints the
 * canvases on top. The screen state is checked against the window on both sides of the tick, and
 * the window's mode wins.
 */
#include "platform/window/front_end.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <string>

#include "platform/app/application.hpp"
#include "platform/app/screen.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/window/audio_gather.hpp"

namespace engine {
namespace {

std::string ModeName(int width, int height, bool fullScreen) {
  return fmt::format("{}x{} {}", width, height, fullScreen ? "on full screen" : "in a window");
}

}  // namespace

// scene_ and ui_ take textures_, which is declared before them, so it is built first and destroyed
// after them.
FrontEnd::FrontEnd(Engine& engine, GameWindow& window, const std::filesystem::path& fontFile)
    : engine_(engine),
      window_(window),
      scene_(engine, textures_),
      ui_(textures_, fontFile),
      input_(engine.System<InputState>()) {
  engine.System<UIEventSystem>();
  Resize();
  std::string reason;
  audio_ = AudioDevice::Open("", reason);
  if (!audio_) Debug::Log("Playing without sound (" + reason + ")");
}

FrontEnd::~FrontEnd() = default;

void FrontEnd::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void FrontEnd::WaitEvents(int milliseconds) {
  SDL_Event event;
  // SDL has already taken this event off the queue, so it is handled here; PumpEvents sees only
  // those behind it.
  if (SDL_WaitEventTimeout(&event, milliseconds)) Handle(event);
  PumpEvents();
}

void FrontEnd::Frame(float deltaTime) {
  // A frame where no camera draws to the screen shows black, not the last one.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window_.width(), window_.height());
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  KeepScreenToWindow();
  engine_.Tick(deltaTime);
  // The tick may itself have asked for another mode; that is undone before the canvases are
  // painted.
  KeepScreenToWindow();
  if (audio_) audio_->Publish(GatherSounds(engine_));
  ui_.Paint(window_.width(), window_.height(), engine_.clock().unscaledTime);
  textures_.Collect();
}

void FrontEnd::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      engine_.System<ApplicationState>().Quit();
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Resize();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          // A key let go while another window has the focus may send no release here.
          input_.ReleaseAll();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        default:
          break;
      }
      // Reached after every window event, a resize too, so the same state can be reported several
      // times running.
      UpdatePause();
      return;
    case SDL_MOUSEBUTTONDOWN:
      // An open choice list is a pop-up: its presses never reach the game.
      if (event.button.button == SDL_BUTTON_LEFT &&
          ui_.PressOpenList(ScreenPoint(event.button.x, event.button.y, window_.height()))) {
        input_.SwallowPointer(event.button.which == SDL_TOUCH_MOUSEID);
        return;
      }
      break;
    default:
      break;
  }
  input_.Handle(event, window_.width(), window_.height());
}

void FrontEnd::Resize() {
  engine_.System<ScreenState>().SetResolution(window_.width(), window_.height(),
                                              window_.fullscreen());
}

void FrontEnd::KeepScreenToWindow() {
  const ScreenState& screen = engine_.System<ScreenState>();
  if (screen.width() == window_.width() && screen.height() == window_.height() &&
      screen.fullScreen() == window_.fullscreen()) {
    return;
  }
  if (!toldKeptSize_) {
    // Logged before Resize, which overwrites the requested mode that the message names.
    Debug::Log(fmt::format("The window keeps its mode, {} (the game asked for {})",
                           ModeName(window_.width(), window_.height(), window_.fullscreen()),
                           ModeName(screen.width(), screen.height(), screen.fullScreen())));
    toldKeptSize_ = true;
  }
  Resize();
}

// Either cause is enough: a window restored without the focus stays paused.
void FrontEnd::UpdatePause() {
  if (audio_) audio_->SetPaused(paused());
  engine_.System<ApplicationState>().NotifyPause(paused());
}

}  // namespace engine
