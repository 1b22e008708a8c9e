/*
 * Starts a clip by recording its name and the current time, then works out on demand whether it is
 * still running.
 */
#include "platform/anim/animation.hpp"

#include "platform/core/debug_log.hpp"
#include "platform/core/time.hpp"

namespace engine {

bool Animation::Play(const std::string& name) {
  if (!clips_.contains(name)) {
    Debug::LogWarning("The animation state " + name + " could not be played because it couldn't " +
                      "be found!");
    return false;
  }
  playing_ = name;
  startedAt_ = Time::time();
  return true;
}

bool Animation::isPlaying() const {
  auto found = clips_.find(playing_);
  if (found == clips_.end()) return false;
  // A one-second clip started at 5.0 plays at 5.9 and has ended at 6.0.
  return found->second.loop || Time::time() - startedAt_ < found->second.length;
}

}  // namespace engine
