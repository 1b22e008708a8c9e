/*
 * Keeps the player's sound, effect, quality and resolution choices in the preference store and
 * brings the panel and the scene in line with them. A switch's handler starts a routine that waits
 * for the end of the frame, stores the switch and then acts on the scene's SettingsLoader, looked
 * up anew each time. The two camera effects go through the store: ApplyEffects reads the keys
 * back, so a key must be written before it runs. A quality choice is stored and applied at once; a
 * resolution is only stored here.
 */
#include "settings/settings.hpp"

#include <fmt/format.h>

#include <iterator>
#include <string>
#include <string_view>

#include "platform/app/quality_settings.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_effects.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/selectable.hpp"
#include "save/pref_keys.hpp"

namespace {

namespace Keys = Korvane::Utils::PrefKeys;

// StoreSwitch writes this or 0 and StoredOn tests for equality, so with another number here,
// switches already stored as 3 would read as off.
constexpr int kOn = 3;

bool StoredOn(std::string_view key) { return engine::PlayerPrefs::GetInt(std::string(key)) == kOn; }

void StoreSwitch(std::string_view key, bool on) {
  engine::PlayerPrefs::SetInt(std::string(key), on ? kOn : 0);
}

// Effect appears in no parameter, so each call must name it.
template <class Effect>
void SwitchEffect(engine::Camera& camera, bool on) {
  if (auto* effect = camera.gameObject().GetComponent<Effect>()) effect->SetEnabled(on);
}

}  // namespace

// The camera is looked up before ApplyEffects, which returns at once without one. A camera already
// set is kept.
void SettingsLoader::Start() {
  if (!mainCamera) {
    if (engine::GameObject* tagged = engine::GameObject::FindWithTag("MainCamera")) {
      mainCamera = tagged->GetComponent<engine::Camera>();
    }
  }
  ApplyEffects();
}

void SettingsLoader::ApplyEffects() {
  if (!mainCamera) return;
  SwitchEffect<engine::SunShafts>(*mainCamera, StoredOn(Keys::Shaft));
  SwitchEffect<engine::Bloom>(*mainCamera, StoredOn(Keys::amplifyColor));
}

// The controls are set without notifying, so that filling the panel does not count as the player
// changing it.
void Settings::Start() {
  if (AmbientSound) AmbientSound->SetIsOnWithoutNotify(StoredOn(Keys::AmbientSound));
  if (Shaft) Shaft->SetIsOnWithoutNotify(StoredOn(Keys::Shaft));
  if (amplifyColor) amplifyColor->SetIsOnWithoutNotify(StoredOn(Keys::amplifyColor));
  ShowStoredChoice(qualityDrop.get(), Keys::Quality);
  ShowStoredResolution(resolutionDrop.get());
}

void Settings::ShowStoredChoice(engine::Dropdown* list, std::string_view key) {
  if (list == nullptr) return;
  const int stored = engine::PlayerPrefs::GetInt(std::string(key));
  const int count = static_cast<int>(list->options().size());
  // With three options, 0 to 2 are shown as stored, while -1 or 3 is logged. An empty list has
  // count 0, so every value ends up here. The stored number is left as it is.
  if (stored < 0 || stored >= count) {
    engine::Debug::LogWarning(fmt::format(
        "Stored {} {} is outside the {} choices; showing the first", key, stored, count));
    list->SetValueWithoutNotify(0);
    return;
  }
  list->SetValueWithoutNotify(stored);
}

void Settings::ShowStoredResolution(engine::Dropdown* list) {
  if (list == nullptr) return;
  const std::string key(Keys::Resolution);
  // Set before the search, so that a missing key and an unknown height both leave the first choice
  // showing.
  list->SetValueWithoutNotify(0);
  if (!engine::PlayerPrefs::HasKey(key)) return;
  const int stored = engine::PlayerPrefs::GetInt(key);
  const int count = static_cast<int>(std::size(kResolutionChoices));
  for (int index = 0; index < count; ++index) {
    // Turns a height back into a list index: 1080 matches the third entry and shows index 2.
    if (kResolutionChoices[index].height == stored) {
      list->SetValueWithoutNotify(index);
      return;
    }
  }
  engine::Debug::LogWarning(fmt::format(
      "Stored {} {} is none of the {} choices' heights; showing the first", key, stored, count));
}

void Settings::Set_AmbientSound() { StartCoroutine(AmbiantSound_Save()); }
void Settings::Set_Shaft() { StartCoroutine(Shaft_Save()); }
void Settings::Set_AmplifyColor() { StartCoroutine(amplifyColor_Save()); }

engine::Routine Settings::AmbiantSound_Save() {
  co_await engine::WaitForEndOfFrame();
  const bool on = AmbientSound && AmbientSound->isOn();
  StoreSwitch(Keys::AmbientSound, on);
  // The key is already stored, so the choice is kept even in a scene without a loader or sound
  // source.
  auto* loader = engine::FindObjectOfType<SettingsLoader>();
  if (loader == nullptr || !loader->AmbiantSound) co_return;
  if (on) {
    loader->AmbiantSound->Play();
  } else {
    loader->AmbiantSound->Stop();
  }
}

engine::Routine Settings::Shaft_Save() {
  co_await engine::WaitForEndOfFrame();
  // Must come before UpdateSettings, which reads the key and not the toggle. A panel without the
  // toggle stores off.
  StoreSwitch(Keys::Shaft, Shaft && Shaft->isOn());
  UpdateSettings();
}

engine::Routine Settings::amplifyColor_Save() {
  co_await engine::WaitForEndOfFrame();
  StoreSwitch(Keys::amplifyColor, amplifyColor && amplifyColor->isOn());
  UpdateSettings();
}

void Settings::UpdateSettings() {
  if (auto* loader = engine::FindObjectOfType<SettingsLoader>()) loader->ApplyEffects();
}

void Settings::SetQualityLevel() {
  if (!qualityDrop) return;
  const int level = qualityDrop->value();
  engine::PlayerPrefs::SetInt(std::string(Keys::Quality), level);
  engine::QualitySettings::SetQualityLevel(level, false);
}

void Settings::SetResolution() {
  if (!resolutionDrop) return;
  const int index = resolutionDrop->value();
  // Guards the array access below: indices 0 to 2 pass, and a refused one leaves the stored height
  // unchanged.
  if (index < 0 || index >= static_cast<int>(std::size(kResolutionChoices))) {
    engine::Debug::LogWarning(fmt::format("Resolution choice {} is not a screen mode", index));
    return;
  }
  engine::PlayerPrefs::SetInt(std::string(Keys::Resolution), kResolutionChoices[index].height);
}

void Settings::dusuk() { engine::QualitySettings::SetQualityLevel(0, true); }
void Settings::orta() { engine::QualitySettings::SetQualityLevel(1, true); }
void Settings::yuksek() { engine::QualitySettings::SetQualityLevel(2, true); }
