#pragma once

#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class AudioSource;
class Camera;
class Dropdown;
class Toggle;
}  // namespace engine

/// A screen mode of the resolution list, in list order: the list shows
/// `label` and "Resolution" stores `height`, the value the chase camera acts on.
struct ResolutionChoice {
  const char* label;
  int width;
  int height;
};
inline constexpr ResolutionChoice kResolutionChoices[] = {
    {"900 x 506", 900, 506}, {"1280 x 720", 1280, 720}, {"1920 x 1080", 1920, 1080}};

/// Applies the stored effect switches to the scene's main camera when the
/// scene starts, and holds the scene's ambient sound source (whose playing
/// only the panel's switch changes).
class SettingsLoader : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> AmbiantSound;
  /// The camera with the two effects; the one tagged "MainCamera" unless set.
  engine::Ref<engine::Camera> mainCamera;

  /// Sun shafts on exactly when "Shaft" holds 3, bloom exactly when
  /// "amplifyColor" does; an effect the camera lacks is skipped.
  void ApplyEffects();

  void Start() override;
};

/// The settings panel: ambient sound, sun shafts and bloom switches, the
/// quality and resolution lists. Only the value 3 stored under a switch's key
/// reads as on.
class Settings : public engine::Component {
 public:
  engine::Ref<engine::Toggle> AmbientSound;
  engine::Ref<engine::Toggle> Shaft;
  engine::Ref<engine::Toggle> amplifyColor;
  engine::Ref<engine::Dropdown> resolutionDrop;
  engine::Ref<engine::Dropdown> qualityDrop;

  /// Each stores its switch at the end of the frame, once the switch's new
  /// state is in place.
  void Set_AmbientSound();
  void Set_Shaft();
  void Set_AmplifyColor();
  /// Stores the quality list's index and applies that level without the
  /// expensive changes.
  void SetQualityLevel();
  /// Stores the height of the resolution list's choice (506, 720 or 1080);
  /// the chase camera reads it.
  void SetResolution();
  /// Apply quality level 0, 1 or 2 with the expensive changes; store nothing.
  void dusuk();
  void orta();
  void yuksek();
  /// Switches the scene loader's camera effects by the stored keys.
  void UpdateSettings();

  void Start() override;

 private:
  /// Shows the stored index; one outside the list shows the first (logged).
  static void ShowStoredChoice(engine::Dropdown* list, std::string_view key);
  /// Shows the choice whose height is stored; absent shows the first, and so
  /// does any other value (logged).
  static void ShowStoredResolution(engine::Dropdown* list);
  engine::Routine AmbiantSound_Save();
  engine::Routine Shaft_Save();
  engine::Routine amplifyColor_Save();
};
