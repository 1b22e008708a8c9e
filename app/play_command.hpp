#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace CLI {
class App;
}  // namespace CLI

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace busdrive {

class PlayRecording;

/// How `busdrive play` runs.
struct PlayOptions {
  /// The save folder; none for the player's (see engine::ResolveSaveFolder).
  std::optional<std::string> saveDir;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// With a file: play `frames` frames of 0.02 s, write the last as a PNG
  /// there and stop, instead of playing until the window closes.
  std::optional<std::string> screenshot;
  int frames = 60;
  /// The registered scene to start in ("Profile", "Giris", "Garage", "Day_Scene" or
  /// "drift"); empty: the game's own start, the profile form on a first start
  /// (until the form is sent or skipped), else the main menu "Giris".
  std::string scene;
  /// Writes a drive record of the game to this file when it ends (see app/drive_record.hpp).
  std::optional<std::string> record;
};

/// The scene `play` starts in without --scene: the profile form until it has
/// been sent or skipped ("StartMenu" 3 in the bound store), then the main menu.
[[nodiscard]] std::string StartScene();

/// The object of the player's keys (driving, the pause menus' Escape, the
/// camera), the recording of the drive when there is one and the ghosts of
/// the save folder's levels: made in the active scene and kept across loads,
/// so the keys work whatever the game loads.
engine::GameObject& AddPlayerControls(engine::Engine& engine,
                                      const std::filesystem::path& saveFolder,
                                      PlayRecording* recording);

/// A "WIDTHxHEIGHT" size of 1 to 16384 pixels a side, or none.
[[nodiscard]] std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text);

/// Opens the window on the chosen scene with the save folder and plays it,
/// driven by the keys (see docs/controls.md), until the window closes or the
/// game quits (Escape in a scene without a pause menu, or the menu's Quit):
/// then the quit notification saves the game. Returns the exit code:
/// 0, or 1 (told on `err`, with the reason) when the scene is not
/// registered, the window cannot open, there is no display to show it on and
/// no screenshot was asked for, or the screenshot cannot be written.
int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace busdrive

/// Adds `play [--scene NAME] [--save-dir DIR] [--size WxH] [--fullscreen]
/// [--screenshot FILE [--frames N]] [--record FILE]`, which runs RunPlay and sets `exitCode` to its
/// result. A program-wide `--save-dir` counts too. `exitCode` must outlive `app`.
void RegisterPlayCommand(CLI::App& app, int& exitCode);
