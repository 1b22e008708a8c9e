/*
 * A plain colour value with named constants; channels are stored as given, without clamping.
 */
#pragma once

namespace engine {

/// A linear RGBA colour, each channel nominally 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  // Compares channels exactly, so colours that differ only by rounding are unequal.
  bool operator==(const Color&) const = default;

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // Alpha is written out because the default is opaque.
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
};

}  // namespace engine
