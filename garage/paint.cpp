/*
 * Paint passes between the two components as a palette index, not a colour, so both palettes must
 * list their colours in the same order for a saved choice to look the same later.
 */
#include "garage/paint.hpp"

#include <string>

#include "platform/prefs/preference_store.hpp"
#include "platform/render/material.hpp"
#include "save/pref_keys.hpp"

namespace Keys = Korvane::Utils::PrefKeys;

void ColorPicker::SetColor(std::int32_t id) {
  const int truck = engine::PlayerPrefs::GetInt(std::string(Keys::TruckID));
  engine::PlayerPrefs::SetInt(Keys::TruckColor(truck), id);
  if (id < 0 || static_cast<std::size_t>(id) >= Colors.size()) return;
  const engine::Color& color = Colors[static_cast<std::size_t>(id)];
  if (truck == 0 && renk) renk->SetColor(color);
  if (truck == 1 && mini) mini->SetColor(color);
}

void ColorLoader::Start() {
  const int v = engine::PlayerPrefs::GetInt(std::string(Keys::Words::TruckColor) + CarID);
  // Both limits apply: with 5 colours a stored 6 is ignored, and with 10 colours a stored 8 is.
  if (v < 0 || v >= kMaxColors || static_cast<std::size_t>(v) >= Colors.size() || !mat) return;
  mat->SetColor(Colors[static_cast<std::size_t>(v)]);
}
