#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/app/temporary_folder.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"

namespace busdrive {

/// A game run without a window: one engine, the player's preference store
/// bound for the game's static access, and a loop of fixed 0.02 s frames.
/// Quitting (or destroying the session) sends the quit notification and saves.
class HeadlessSession {
 public:
  static constexpr float kFrameSeconds = 0.02f;

  explicit HeadlessSession(const std::filesystem::path& saveFolder);
  /// On a fresh save of its own in a temporary folder, removed with the session;
  /// in memory only when no folder can be made (logged).
  HeadlessSession();
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  [[nodiscard]] engine::Engine& engine() { return engine_; }
  [[nodiscard]] engine::PreferenceStore& prefs() { return prefs_; }

  /// Ticks frames until `done` returns true or `maxGameSeconds` of frames ran.
  /// Returns whether `done` was reached.
  bool RunUntil(const std::function<bool()>& done, float maxGameSeconds);
  /// Sends the quit notification and saves the store, once.
  void Quit();

 private:
  std::optional<engine::TemporaryFolder> temporary_;
  engine::PreferenceStore prefs_;
  engine::PlayerPrefsBinding binding_{prefs_};
  engine::Engine engine_;
  bool quit_ = false;
};

}  // namespace busdrive
