#pragma once

#include <string>
#include <vector>

namespace engine {

/// A sound asset: a name, a length and, when it has sound data, mono samples
/// for a front end to mix. Shared by the sources that play it
/// (std::shared_ptr); immutable once made.
class AudioClip {
 public:
  /// `length` in seconds at pitch 1; a negative or non-finite length is
  /// logged and read as 0 (such a clip ends as soon as it starts).
  AudioClip(std::string name, float length);
  /// A clip of mono samples (-1..1) at `frequency` samples a second; its length
  /// follows from them. A frequency below 1 is logged and keeps no samples.
  AudioClip(std::string name, std::vector<float> samples, int frequency);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] float length() const { return length_; }
  /// Empty for a clip without sound data.
  [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
  /// Samples a second; 0 without sound data.
  [[nodiscard]] int frequency() const { return frequency_; }

 private:
  std::string name_;
  float length_;
  std::vector<float> samples_;
  int frequency_ = 0;
};

}  // namespace engine
