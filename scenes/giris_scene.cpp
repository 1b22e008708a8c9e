/*
 * Registers the main menu scene and builds the menu from freshly fetched data at each load. The
 * load callback either logs the faults and stops, or hands the data to BuildMenu. There the
 * MainUtility component comes before the panels, because their handles are stored in it and the
 * button actions call it. Those actions outlive the build, so they hold Ref handles and their own
 * strings, and test the handles at each click.
 */
#include "scenes/giris_scene.hpp"

#include <fmt/format.h>

#include <string>

#include "garage/main_menu.hpp"
#include "platform/app/application.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/back_handler.hpp"
#include "platform/ui/event_system.hpp"
#include "scenes/game_sounds.hpp"
#include "scenes/garage_scene.hpp"
#include "scenes/hud_builder.hpp"
#include "scenes/menu_backdrop.hpp"
#include "scenes/settings_builder.hpp"
#include "scenes/ui_parts.hpp"

namespace busdrive::scenes {
namespace {

using engine::Vector2;

constexpr Vector2 kMenuButtonSize{420, 100};
constexpr Vector2 kExitPanelSize{900, 420};
constexpr int kMenuLayerOrder = 20;
// Soft dark panels behind the title and the buttons set them off the busy backdrop.
const engine::Color kSoftPanelColor{0.05f, 0.07f, 0.1f, 0.55f};
constexpr Vector2 kTitlePanelSize{700, 150};
constexpr Vector2 kButtonPanelSize{520, 560};

engine::RectTransform& BuildExitPanel(engine::Scene& scene, engine::RectTransform& hud,
                                      MainUtility& utility) {
  engine::RectTransform& panel =
      ModalScreen(scene, "Exit Menu", hud, kExitPanelSize, kMenuLayerOrder);
  Paint(panel, kPanelColor);
  Write(Box(scene, "Question", panel, {0.5f, 1.0f}, {0, -60}, {800, 120}), "Quit the game?", 56);
  const engine::Ref<MainUtility> ref = utility;
  AddButton(scene, panel, "Yes", {0.5f, 0.0f}, {-200, 90}, [ref] {
    if (ref) ref->Exit();
  });
  // The callback keeps a handle to the object, not the local `panel` reference; if either handle
  // is empty, the click does nothing.
  const engine::Ref<engine::GameObject> object = panel.gameObject();
  AddButton(scene, panel, "No", {0.5f, 0.0f}, {200, 90}, [ref, object] {
    if (ref && object) ref->SetFalse(*object);
  });
  return panel;
}

void BuildMenu(engine::Scene& scene, const GarageData& data) {
  scene.engine().System<engine::UIEventSystem>();
  engine::Application::State().SetIdentifier(data.menu.identifier);
  BuildMenuBackdrop(scene);

  engine::GameObject& menuObject = scene.CreateGameObject("Main Menu");
  auto& utility = menuObject.AddComponent<MainUtility>();
  utility.startingScore = data.menu.startingScore;
  // The casts drop fractions: 1280.7 becomes 1280.
  utility.xx = static_cast<int>(data.menu.screen.x);
  utility.yy = static_cast<int>(data.menu.screen.y);
  auto& menu = menuObject.AddComponent<MainMenu>();

  engine::RectTransform& hud = BuildHudCanvas(scene);
  // Decoration only: with raycasts off, the panel does not catch clicks.
  Paint(Box(scene, "Title Panel", hud, {0.5f, 1.0f}, {0, -145}, kTitlePanelSize), kSoftPanelColor)
      .SetRaycastTarget(false);
  Write(Box(scene, "Title", hud, {0.5f, 1.0f}, {0, -140}, {1400, 160}), "busdrive", 120);
  engine::RectTransform& settings = BuildSettingsPanel(scene, hud);
  engine::RectTransform& exit = BuildExitPanel(scene, hud, utility);
  utility.exitMenu = exit.gameObject();
  // The menu answers Escape itself (its exit panel): the host does not quit as well.
  menuObject.AddComponent<engine::BackHandler>();

  engine::RectTransform& loading =
      DialogOnLayer(scene, "Loading", hud, {900, 300}, kMenuLayerOrder);
  Write(Cover(scene, "Loading Text", loading), "Loading...", 56);
  // Two components get the same panel, so either can reach it.
  utility.Loading = loading.gameObject();
  menu.Loading = loading.gameObject();

  const engine::Ref<MainUtility> ref = utility;
  const engine::Ref<engine::GameObject> settingsObject = settings.gameObject();
  const engine::Ref<engine::GameObject> exitObject = exit.gameObject();
  // Joined without a separator, so `storePage` must already end in whatever goes before the
  // identifier. The action captures a copy, since the loaded data is gone once the load callback
  // returns.
  const std::string storeLink = data.menu.storePage + data.menu.identifier;
  struct Entry {
    const char* label;
    std::function<void()> action;
  };
  const Entry entries[] = {
      {"Play",
       [ref] {
         if (ref) ref->LoadLevel(kGarageSceneName);
       }},
      {"Settings",
       [ref, settingsObject] {
         if (ref && settingsObject) ref->SetTrue(*settingsObject);
       }},
      {"Rate",
       [ref, storeLink] {
         if (ref) ref->OpenURL(storeLink);
       }},
      {"Exit",
       [ref, exitObject] {
         if (ref && exitObject) ref->ToggleObject(*exitObject);
       }},
  };
  // Centre of the top button; the loop steps down by 130, giving 150, 20, -110 and -240. Their
  // middle is -45, which is where y - 195 puts the panel. The buttons, 100 high, span 200 to -290,
  // so the 560 high panel leaves 35 above and below. Another entry would need a new offset and
  // height.
  float y = 150.0f;
  Paint(Box(scene, "Button Panel", hud, {0.5f, 0.5f}, {0, y - 195.0f}, kButtonPanelSize),
        kSoftPanelColor)
      .SetRaycastTarget(false);
  for (const Entry& entry : entries) {
    AddButton(scene, hud, entry.label, {0.5f, 0.5f}, {0, y}, entry.action, kMenuButtonSize);
    y -= 130.0f;
  }
  Write(Box(scene, "Keys", hud, {0.5f, 0.0f}, {0, 50}, {1600, 50}),
        fmt::format("Esc: exit panel   E: +{} garage money (\"Coins\")", MainUtility::kKeyBonus),
        30);
  BuildInterfaceSounds(scene);
}

}  // namespace

void RegisterGirisScene(engine::Engine& engine, GarageSource source) {
  // The callback owns the source, so it can call it again at each later load.
  engine.RegisterScene(kGirisSceneName, [source = std::move(source)](engine::Scene& scene) {
    const GarageLoad load = source();
    if (!load.data) {
      for (const std::string& error : load.errors) engine::Debug::LogError(error);
      engine::Debug::LogError(fmt::format("{} was not built: its data has {} fault{}",
                                          kGirisSceneName, load.errors.size(),
                                          load.errors.size() == 1 ? "" : "s"));
      // Stops before BuildMenu, so not even the package identifier is set when the data has
      // faults.
      return;
    }
    BuildMenu(scene, *load.data);
  });
}

}  // namespace busdrive::scenes
