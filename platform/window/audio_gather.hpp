#pragma once

#include "platform/core/engine.hpp"
#include "platform/window/audio_mixer.hpp"

namespace engine {

/// What the engine's enabled audio sources sound now, and where the listener
/// is: the first enabled AudioListener, else the main camera, else the origin
/// facing forwards. Main thread only; the result holds no engine object.
[[nodiscard]] AudioMix GatherSounds(Engine& engine);

}  // namespace engine
