#pragma once

#include <filesystem>

#include "platform/core/engine.hpp"

namespace busdrive {

/// The smallest real program of the runtime: a scene whose component counts
/// down from three with a routine, then stores how often it ran.
inline constexpr const char* kCountdownSceneName = "Countdown";
inline constexpr const char* kCountdownRunsKey = "CountdownRuns";

void RegisterCountdownScene(engine::Engine& engine);

/// Plays the count-down scene headless with the save folder; returns the exit code.
int RunCountdown(const std::filesystem::path& saveFolder);

}  // namespace busdrive
