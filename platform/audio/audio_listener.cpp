/*
 * Keeps the listener in the engine's audio system from OnEnable to OnDisable, skipping the removal
 * when no system is found.
 */
#include "platform/audio/audio_listener.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"

namespace engine {

void AudioListener::OnEnable() { gameObject().scene()->engine().System<AudioSystem>().Add(*this); }

void AudioListener::OnDisable() {
  if (auto* system = gameObject().scene()->engine().FindSystem<AudioSystem>()) {
    system->Remove(*this);
  }
}

}  // namespace engine
