#pragma once

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/handle.hpp"

namespace engine {

class AudioListener;
class AudioSource;

/// The engine's enabled audio sources and listeners, in the order they were
/// enabled: what a front end mixes and where it is heard, found without a
/// search through every component. Made by the first one enabled.
class AudioSystem : public EngineSystem {
 public:
  /// The sources enabled on active objects now.
  [[nodiscard]] std::vector<AudioSource*> sources() const;

  /// The first listener enabled on an active object, or nullptr.
  [[nodiscard]] AudioListener* listener() const;

  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void Add(AudioListener& listener);
  void Remove(AudioListener& listener);

 private:
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace engine
