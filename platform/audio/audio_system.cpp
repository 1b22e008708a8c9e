/*
 * Holds handles to the sources and listeners that registered themselves, in order of registration.
 * The queries test each handle and its component's active state before returning a pointer, so a
 * stale or inactive entry is passed over.
 */
#include "platform/audio/audio_system.hpp"

#include <algorithm>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"

namespace engine {

std::vector<AudioSource*> AudioSystem::sources() const {
  std::vector<AudioSource*> enabled;
  enabled.reserve(sources_.size());
  for (const Ref<AudioSource>& entry : sources_) {
    if (AudioSource* source = entry.get(); source && source->isActiveAndEnabled()) {
      enabled.push_back(source);
    }
  }
  return enabled;
}

// When the first listener stops being active, the next usable one takes over.
AudioListener* AudioSystem::listener() const {
  for (const Ref<AudioListener>& entry : listeners_) {
    if (AudioListener* listener = entry.get(); listener && listener->isActiveAndEnabled()) {
      return listener;
    }
  }
  return nullptr;
}

void AudioSystem::Add(AudioSource& source) { sources_.emplace_back(&source); }

void AudioSystem::Remove(AudioSource& source) {
  std::erase_if(sources_,
                [&](const Ref<AudioSource>& entry) { return entry.id() == source.handleId(); });
}

// A listener that was removed and enabled again goes to the back, behind those that stayed
// enabled.
void AudioSystem::Add(AudioListener& listener) { listeners_.emplace_back(&listener); }

void AudioSystem::Remove(AudioListener& listener) {
  std::erase_if(listeners_,
                [&](const Ref<AudioListener>& entry) { return entry.id() == listener.handleId(); });
}

}  // namespace engine
