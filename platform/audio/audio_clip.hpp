#pragma once

#include <string>

namespace engine {

/// A sound asset: a name and a length. Shared by the sources that play it
/// (std::shared_ptr); immutable once made.
class AudioClip {
 public:
  /// `length` in seconds at pitch 1; a negative or non-finite length is
  /// logged and read as 0 (such a clip ends as soon as it starts).
  AudioClip(std::string name, float length);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] float length() const { return length_; }

 private:
  std::string name_;
  float length_;
};

}  // namespace engine
