#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/drive_record.hpp"

namespace engine {
class Engine;
class GameObject;
class PreferenceStore;
}  // namespace engine

namespace busdrive {

/// A drive played in the window, recorded for `busdrive replay`: made before
/// the scene loads (it seeds the random numbers and takes the save's
/// entries), attached to the controls' object once it exists, told the
/// length of every frame, and written when the game ends.
class PlayRecording {
 public:
  PlayRecording(engine::Engine& engine, const engine::PreferenceStore& prefs,
                const std::string& scene);
  /// Records the driving values after the controls on `controls`, and the input.
  void Attach(engine::GameObject& controls);
  /// Before every frame the engine plays.
  void Frame(float deltaTime) { record_.frameSeconds.push_back(deltaTime); }
  /// Takes the result and writes the record; the fault, or none.
  [[nodiscard]] std::optional<std::string> Finish(const std::filesystem::path& file);
  [[nodiscard]] const DriveRecord& record() const { return record_; }

 private:
  engine::Engine& engine_;
  DriveRecord record_;
};

}  // namespace busdrive
