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

AudioClip::AudioClip(std::string name, float length)
    : name_(std::move(name)), length_(CheckedLength(name_, length)) {}

}  // namespace engine
