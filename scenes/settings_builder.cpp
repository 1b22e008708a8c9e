/*
 * Builds the settings panel, the components that put the settings to work in a scene, and the
 * pause menu that opens the panel. Each switch or list subscribes a callback that calls a method
 * of the panel's Settings component, except the ghost switch, which goes straight to PlayerPrefs.
 * The callbacks hold engine::Ref handles and test them before use, so a click that comes after an
 * object is gone does nothing. BuildPauseMenu makes its buttons first and the panel after them,
 * and the two are joined through a shared handle that is filled in at the end.
 */
#include "scenes/settings_builder.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/buy_gas_ui.hpp"
#include "game/game_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_effects.hpp"
#include "platform/ui/back_handler.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/selectable.hpp"
#include "scenes/game_sounds.hpp"
#include "scenes/ui_parts.hpp"
#include "settings/settings.hpp"

namespace busdrive::scenes {
namespace {

using engine::Vector2;

// Six rows of controls under the title, the Close button below them.
constexpr Vector2 kPanelSize{900.0f, 860.0f};
// Rows are 80 high and kRowStep is 100, which leaves 20 between neighbours. The 420 wide label and
// the 360 wide control take 780 of the 800 across, so widening either one makes them meet.
constexpr Vector2 kRowSize{800.0f, 80.0f};
constexpr Vector2 kControlSize{360.0f, 76.0f};
constexpr float kRowStep = 100.0f;
constexpr Vector2 kMenuSize{900.0f, 760.0f};
constexpr Vector2 kMenuButtonSize{420.0f, 90.0f};
// Offsets from the menu's centre: row 0 sits at 175, row 1 at 65, row 2 at -45, row 3 at -155 and
// row 4 at -265. A sixth button would land at -375, right at the edge of the 760 high menu.
constexpr float kFirstMenuRow = 175.0f;
constexpr float kMenuStep = 110.0f;
// The settings draw over every menu and screen they are opened from.
constexpr int kSettingsLayerOrder = 50;
constexpr float kBloomThreshold = 0.6f;
constexpr float kBloomIntensity = 1.2f;

/// Keeps a control's value subscription for as long as the control lives.
class ValueBinding : public engine::Component {
 public:
  explicit ValueBinding(engine::Connection connection) : connection_(std::move(connection)) {}

 private:
  // Never read after construction; it is a member only so that the subscription ends together with
  // the control's object.
  engine::Connection connection_;
};

/// A labelled row at `row` (0 = top) of the panel; returns the control's rectangle.
engine::RectTransform& Row(engine::Scene& scene, engine::RectTransform& panel, int row,
                           const std::string& label) {
  // The offset is measured down from the panel's top edge: row 0 is at -130, below the title, and
  // row 5 at -630.
  engine::RectTransform& line = Box(scene, label + " Row", panel, {0.5f, 1.0f},
                                    {0.0f, -130.0f - kRowStep * static_cast<float>(row)}, kRowSize);
  engine::Text& text = Write(Box(scene, "Label", line, {0.0f, 0.5f}, {0, 0}, {420, 70}), label, 36);
  text.SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::RectTransform& control = Box(scene, label, line, {1.0f, 0.5f}, {0, 0}, kControlSize);
  Paint(control, kButtonColor);
  return control;
}

// Adds a toggle whose changes call `save` on the settings. The new value is not passed along, as
// `save` takes no argument, so the caller must also store the returned toggle in the matching
// Settings field.
engine::Toggle& Switch(engine::Scene& scene, engine::RectTransform& panel, int row,
                       const std::string& label, engine::Ref<Settings> settings,
                       void (Settings::*save)()) {
  engine::RectTransform& rect = Row(scene, panel, row, label);
  auto& toggle = rect.gameObject().AddComponent<engine::Toggle>();
  rect.gameObject().AddComponent<ValueBinding>(
      toggle.onValueChanged.Subscribe([settings, save](bool) {
        // The handle is tested on each change because the toggle does not own the Settings
        // component it reports to.
        if (settings) ((*settings).*save)();
      }));
  return toggle;
}

// The dropdown counterpart of Switch: the chosen index is dropped and `store` is called without
// it, so the returned list has to be put in its Settings field too.
engine::Dropdown& List(engine::Scene& scene, engine::RectTransform& panel, int row,
                       const std::string& label, const std::vector<std::string>& choices,
                       engine::Ref<Settings> settings, void (Settings::*store)()) {
  engine::RectTransform& rect = Row(scene, panel, row, label);
  auto& list = rect.gameObject().AddComponent<engine::Dropdown>();
  list.SetCaptionText(&Write(Cover(scene, "Caption", rect), "", 34));
  // The options go in before the subscription below exists, so filling the list cannot store a
  // choice the player never made.
  list.AddOptions(choices);
  rect.gameObject().AddComponent<ValueBinding>(
      list.onValueChanged.Subscribe([settings, store](int) {
        if (settings) ((*settings).*store)();
      }));
  return list;
}

/// The "Ghost" row (see kGhostSettingKey).
void GhostSwitch(engine::Scene& scene, engine::RectTransform& panel, int row) {
  auto& toggle = Row(scene, panel, row, "Ghost").gameObject().AddComponent<engine::Toggle>();
  // Set without notifying, so that showing the stored state is not taken for a change by the
  // player. With no saved key the default is kGhostOn and the switch starts on; a stored 0, or any
  // value but kGhostOn, starts it off.
  toggle.SetIsOnWithoutNotify(engine::PlayerPrefs::GetInt(kGhostSettingKey, kGhostOn) == kGhostOn);
  toggle.gameObject().AddComponent<ValueBinding>(toggle.onValueChanged.Subscribe(
      [](bool on) { engine::PlayerPrefs::SetInt(kGhostSettingKey, on ? kGhostOn : 0); }));
}

}  // namespace

engine::RectTransform& BuildSettingsPanel(engine::Scene& scene, engine::RectTransform& parent) {
  engine::RectTransform& panel =
      Box(scene, "Settings Panel", parent, {0.5f, 0.5f}, {0, 0}, kPanelSize);
  // A dialog on a layer of its own: what it is opened from is out of reach.
  MakeDialog(scene, panel);
  DrawOnOwnLayer(panel, kSettingsLayerOrder);
  Write(Box(scene, "Title", panel, {0.5f, 1.0f}, {0, -20}, {800, 90}), "Settings", 56);
  auto& settings = panel.gameObject().AddComponent<Settings>();
  // A handle rather than a reference, since the callbacks of the rows outlive this function.
  const engine::Ref<Settings> ref = &settings;
  settings.AmbientSound =
      Switch(scene, panel, 0, "Ambient sound", ref, &Settings::Set_AmbientSound);
  settings.Shaft = Switch(scene, panel, 1, "Sun shafts", ref, &Settings::Set_Shaft);
  settings.amplifyColor = Switch(scene, panel, 2, "Bloom", ref, &Settings::Set_AmplifyColor);
  // A list entry's index is its place in kQualityChoices, so 0 is "Low" and 2 is "High".
  // Reordering the names changes what a chosen index means.
  settings.qualityDrop =
      List(scene, panel, 3, "Quality", {std::begin(kQualityChoices), std::end(kQualityChoices)},
           ref, &Settings::SetQualityLevel);
  // The labels are copied in table order, which keeps list index i equal to entry i of
  // kResolutionChoices.
  std::vector<std::string> resolutions;
  for (const ResolutionChoice& choice : kResolutionChoices) resolutions.emplace_back(choice.label);
  settings.resolutionDrop =
      List(scene, panel, 4, "Resolution", resolutions, ref, &Settings::SetResolution);
  GhostSwitch(scene, panel, 5);
  engine::Ref<engine::GameObject> panelObject = panel.gameObject();
  // Close only deactivates the panel, so the same controls are there when it is opened again.
  AddButton(scene, panel, "Close", {0.5f, 0.0f}, {0, 30}, [panelObject] {
    if (panelObject) panelObject->SetActive(false);
  });
  Hidden(panel);
  return panel;
}

void BuildSettingsLoader(engine::Scene& scene, engine::GameObject& camera) {
  camera.AddComponent<engine::SunShafts>();
  // Low enough that the daylit sky glows over the roofs.
  auto& bloom = camera.AddComponent<engine::Bloom>();
  bloom.threshold = kBloomThreshold;
  bloom.intensity = kBloomIntensity;
  engine::GameObject& object = scene.CreateGameObject("Settings Loader");
  auto& loader = object.AddComponent<SettingsLoader>();
  // Looked up, not added: the camera object must already have its Camera component when this
  // function is called.
  loader.mainCamera = camera.GetComponent<engine::Camera>();
  auto& ambient = object.AddComponent<engine::AudioSource>();
  // The source gets its clip and loop flag here but no Play call; it is handed to the loader
  // through AmbiantSound.
  ambient.SetClip(GetGameSounds().ambience);
  ambient.SetLoop(true);
  loader.AmbiantSound = &ambient;
}

void BuildPauseMenu(engine::Scene& scene, engine::RectTransform& hud, int sortingOrder) {
  engine::RectTransform& menu = ModalScreen(scene, "Pause Menu", hud, kMenuSize, sortingOrder);
  engine::Ref<engine::GameObject> menuObject = menu.gameObject();
  Write(Box(scene, "Title", menu, {0.5f, 1.0f}, {0, -30}, {800, 100}), "Paused", 64);
  // Shared by Resume and Retry. It captures the handle by value, so each button's action carries
  // its own copy.
  const auto hideMenu = [menuObject] {
    if (menuObject) menuObject->SetActive(false);
  };
  // This helper captures locals by reference and is used only while the menu is being built. The
  // actions passed to it are kept by the buttons, so they must capture by value.
  const auto menuButton = [&](const char* label, int row, std::function<void()> action) {
    AddButton(scene, menu, label, {0.5f, 0.5f}, {0.0f, kFirstMenuRow - kMenuStep * row},
              std::move(action), kMenuButtonSize);
  };
  menuButton("Resume", 0, hideMenu);
  menuButton("Retry", 1, [hideMenu] {
    // The menu goes away before the restart, so that the new run does not begin behind an open
    // menu that holds game time still.
    hideMenu();
    if (auto* controller = Korvane::Game::GameController::Instance()) controller->RestartGame();
  });
  // The panel is made last so that it draws over the buttons and takes their clicks.
  auto panel = std::make_shared<engine::Ref<engine::GameObject>>();
  // The panel does not exist yet, so the action captures the shared handle and reads it at click
  // time. Capturing a plain Ref here would copy an empty one.
  menuButton("Settings", 2, [panel] {
    if (*panel) (*panel)->SetActive(true);
  });
  menuButton("Exit", 3, [] {
    // Inactive objects are included because the service component can sit on a panel that is
    // hidden while the player drives.
    if (auto* service = engine::FindObjectOfType<Korvane::UI::BuyGasUI>(/*includeInactive=*/true)) {
      service->GoToGarage();
    }
  });
  menuButton("Quit", 4, [] { engine::Application::Quit(); });
  *panel = BuildSettingsPanel(scene, menu).gameObject();
  // From here the handle is filled, so the back key's action can take an ordinary copy.
  engine::Ref<engine::GameObject> settingsPanel = *panel;
  // The back key (Escape) closes the settings, then the menu, or opens the menu.
  scene.CreateGameObject("Pause Menu Key")
      .AddComponent<engine::BackHandler>([menuObject, settingsPanel] {
        if (!menuObject) return;
        // activeInHierarchy rather than activeSelf: the panel is built under the menu, and its own
        // flag can stay on while the menu is hidden. It then counts as closed, and the key opens
        // the menu instead of closing something out of sight.
        if (settingsPanel && settingsPanel->activeInHierarchy()) {
          settingsPanel->SetActive(false);
        } else {
          menuObject->SetActive(!menuObject->activeSelf());
        }
      });
  // Placed on the HUD and not in the menu, so it can be pressed while the menu is hidden.
  AddButton(scene, hud, "Pause", {1.0f, 1.0f}, {-40, -200},
            [menuObject] {
              if (menuObject) menuObject->SetActive(true);
            },
            {220, 80});
}

}  // namespace busdrive::scenes
