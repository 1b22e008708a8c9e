#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/engine.hpp"
#include "platform/window/audio_device.hpp"
#include "platform/window/game_window.hpp"
#include "platform/window/gpu_textures.hpp"
#include "platform/window/scene_renderer.hpp"
#include "platform/window/sdl_fwd.hpp"
#include "platform/window/ui_painter.hpp"
#include "platform/window/window_input.hpp"

namespace engine {

/// Plays an engine in a window: the window's events become the engine's
/// input (and UI pointer events, through the UI event system it makes), its
/// size the Screen's resolution (a mode the game asks for, as the main menu
/// and the resolution setting do, is answered with the window's own size:
/// the UI is laid out for the pixels the window has); each frame the engine's cameras draw the
/// scene and the canvases draw over it.
///
/// Sound: after each frame the engine's audio sources go to SDL's audio
/// device, which mixes them on its own thread; with no device (none
/// installed, SDL_AUDIODRIVER=dummy in CI) the game plays silent, logged once.
/// A paused window holds the sound.
///
/// Application notifications: the window minimised or losing the focus
/// pauses (NotifyPause(true), which saves the preference store), coming back
/// resumes; closing the window asks to quit (ApplicationState::Quit). The
/// host loop stops on isQuitRequested and then calls NotifyQuit.
///
/// Needs the engine to be the current one, and outlives neither the engine
/// nor the window.
class FrontEnd {
 public:
  FrontEnd(Engine& engine, GameWindow& window,
           const std::filesystem::path& fontFile = FontSet::kDefaultFontFile);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  /// Takes every waiting window event.
  void PumpEvents();
  /// Waits up to `milliseconds` for a window event, then takes them all (for
  /// a paused game, which does not draw).
  void WaitEvents(int milliseconds);
  /// One frame of `deltaTime` seconds: the engine's Tick (the cameras draw),
  /// then the canvases. Shown by GameWindow::Present.
  void Frame(float deltaTime);

  [[nodiscard]] bool paused() const { return minimised_ || !focused_; }
  [[nodiscard]] const SceneRenderer& sceneRenderer() const { return scene_; }
  [[nodiscard]] const UiPainter& uiPainter() const { return ui_; }

 private:
  void Handle(const SDL_Event& event);
  void Resize();
  void KeepScreenToWindow();
  void UpdatePause();

  Engine& engine_;
  GameWindow& window_;
  GpuTextures textures_;
  SceneRenderer scene_;
  UiPainter ui_;
  WindowInput input_;
  std::unique_ptr<AudioDevice> audio_;
  bool minimised_ = false;
  bool focused_ = true;
  bool toldKeptSize_ = false;
};

}  // namespace engine
