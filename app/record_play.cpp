/*
 * Gathers what a replay of a played drive needs into one record. The starting state is taken at
 * construction, the input and driving values while the game runs, and the result in Finish, which
 * also writes the file.
 */
#include "app/record_play.hpp"

#include <fmt/format.h>

#include "app/record_driving.hpp"
#include "app/record_input.hpp"
#include "platform/app/screen.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"

namespace busdrive {

PlayRecording::PlayRecording(engine::Engine& engine, const engine::PreferenceStore& prefs,
                             const std::string& scene)
    : engine_(engine) {
  using Korvane::Utils::PlayerPrefsUtil;
  record_.source = DriveSource::Play;
  record_.scene = scene;
  // Stored levels count from 0 and the record's from 1, so a stored 2 becomes 3; 0 stands for any
  // other mode.
  record_.level = PlayerPrefsUtil::GameMode() == Korvane::Game::GameMode::Levels
                      ? PlayerPrefsUtil::ActiveLevel() + 1
                      : 0;
  record_.vehicle = prefs.GetInt(std::string(Korvane::Utils::PrefKeys::TruckID));
  record_.seed = kDefaultDriveSeed;
  engine::Random::InitState(record_.seed);
  for (const auto& [key, value] : prefs.Entries()) record_.entries.push_back({key, value});
}

void PlayRecording::Attach(engine::GameObject& controls) {
  controls.AddComponent<DriveRecorder>(record_);
  // The tap keeps a pointer into this object, so the recording must stay where it is until Finish
  // takes the pointer back.
  engine_.System<InputTap>().RecordInto(&record_.events);
  // The front end has sized the screen; the UI's layout follows it.
  const engine::ScreenState& screen = engine_.System<engine::ScreenState>();
  record_.screenWidth = screen.width();
  record_.screenHeight = screen.height();
}

std::optional<std::string> PlayRecording::Finish(const std::filesystem::path& file) {
  engine_.System<InputTap>().RecordInto(nullptr);
  // Exactly kMaxDriveFrames frames still fit. One more gives the fault and no file is written,
  // though recording has already stopped.
  if (record_.frameSeconds.size() > kMaxDriveFrames) {
    return fmt::format("the drive was not recorded in {}: {} frames, more than a record holds ({})",
                       file.string(), record_.frameSeconds.size(), kMaxDriveFrames);
  }
  record_.result = CurrentResult();
  return WriteDriveRecord(file, record_);
}

}  // namespace busdrive
