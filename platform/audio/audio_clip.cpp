/*
 * Builds a clip from a bare length or from samples, and turns a bad length or frequency into a
 * zero-length clip with a warning instead of failing.
 */
#include "platform/audio/audio_clip.hpp"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/debug_log.hpp"

namespace engine {
namespace {

float CheckedLength(const std::string& name, float length) {
  if (std::isfinite(length) && length >= 0.0f) return length;
  Debug::LogWarning(
      fmt::format("Audio clip '{}' has an invalid length ({}); using 0", name, length));
  return 0.0f;
}

}  // namespace

// The header declares name_ before length_, so the name is already in place when CheckedLength
// needs it for its warning.
AudioClip::AudioClip(std::string name, float length)
    : name_(std::move(name)), length_(CheckedLength(name_, length)) {}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), length_(0.0f) {
  if (frequency < 1) {
    Debug::LogWarning(fmt::format("Audio clip '{}' has an invalid frequency ({}); it stays silent",
                                  name_, frequency));
    return;
  }
  // 22050 samples at 44100 a second give 0.5 seconds. The count must be read before the move
  // below.
  length_ = static_cast<float>(samples.size()) / static_cast<float>(frequency);
  samples_ = std::move(samples);
  frequency_ = frequency;
}

}  // namespace engine
