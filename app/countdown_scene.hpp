#pragma once

#include <string>

#include "platform/core/engine.hpp"

namespace busdrive {

/// The smallest real program of the runtime: a scene whose component counts
/// down from three with a routine, stores how often it ran and quits.
inline constexpr const char* kCountdownSceneName = "Countdown";
inline constexpr const char* kCountdownRunsKey = "CountdownRuns";

void RegisterCountdownScene(engine::Engine& engine);

}  // namespace busdrive
