#pragma once

#include <map>
#include <string>

#include "platform/core/component.hpp"

namespace engine {

/// Named clips on a model (passengers waving, idling). State only: which
/// clip plays and since when; a clip that does not loop ends after its length.
class Animation : public Component {
 public:
  struct Clip {
    float length = 1.0f;  // seconds
    bool loop = true;
  };

  void AddClip(const std::string& name, Clip clip) { clips_[name] = clip; }
  [[nodiscard]] bool HasClip(const std::string& name) const { return clips_.contains(name); }
  /// Plays the clip from its start; false (logged) when the clip is unknown.
  bool Play(const std::string& name);
  void Stop() { playing_.clear(); }
  [[nodiscard]] bool isPlaying() const;
  [[nodiscard]] bool IsPlaying(const std::string& name) const {
    return playing_ == name && isPlaying();
  }
  /// The clip last played, or empty.
  [[nodiscard]] const std::string& clip() const { return playing_; }

 private:
  std::map<std::string, Clip> clips_;
  std::string playing_;
  float startedAt_ = 0.0f;
};

}  // namespace engine
