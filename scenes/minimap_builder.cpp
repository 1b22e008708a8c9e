/*
 * Assembles the HUD's map from a camera, the controller that lists it, the panel that shows its
 * view and the icon that opens it. BuildMinimap goes in that order because the later steps need
 * the earlier ones: the panel shows the camera's view, and the icon's action opens the panel.
 * Opening and closing are a matched pair of button actions, one set up in BuildIcon and one in
 * BuildPanel. Each switches both the panel object and the camera, through references that stay in
 * the action after the builder has returned.
 */
#include "scenes/minimap_builder.hpp"

#include "map/drag_icon.hpp"
#include "map/minimap_controller.hpp"
#include "map/minimap_ui.hpp"
#include "scenes/button_binding.hpp"
#include "scenes/map_view.hpp"
#include "scenes/ui_parts.hpp"

namespace busdrive::scenes {
namespace {

using engine::Vector2;
using Korvane::Controllers::MinimapController;

constexpr Vector2 kIconSize{140.0f, 140.0f};
const engine::Color kIconColor{0.2f, 0.45f, 0.85f, 1.0f};
const engine::Color kIndicatorColor{1.0f, 0.85f, 0.1f, 1.0f};

/// Text that pointers pass through to the control under it.
void Label(engine::Scene& scene, engine::RectTransform& parent, std::string text, int fontSize) {
  Write(Cover(scene, "Label", parent), std::move(text), fontSize).SetRaycastTarget(false);
}

// Returns the panel so that BuildIcon can tie the opening action to it.
engine::RectTransform& BuildPanel(engine::Scene& scene, engine::RectTransform& hud,
                                  const MinimapData& data, engine::Camera& camera,
                                  const engine::Ref<MinimapController>& controller) {
  engine::RectTransform& panel = DialogOnLayer(scene, "Minimap", hud, {1040, 800}, kMapLayerOrder);
  Korvane::UI::GestureTarget& target =
      BuildMapView(scene, panel, {0.0f, 0.5f}, {40, 0}, {760, 760}, camera);
  engine::Ref<engine::GameObject> panelObject = panel.gameObject();
  AddButton(scene, panel, "Close", {1.0f, 1.0f}, {-40, -40},
            [panelObject, controller] {
              // Both references are tested at the press, as either may be empty by then.
              if (panelObject) panelObject->SetActive(false);
              // The controller lists a single camera, at index 0, so -1 matches none and leaves
              // the map camera off.
              if (controller) controller->EnableMinimapCamera(-1);
            },
            {160, 90});
  // The minimap binds its zoom buttons itself.
  engine::Button& zoomIn =
      AddLabelledButton(scene, panel, "Zoom In", {1.0f, 0.5f}, {-40, 80}, {160, 120});
  // Centred 160 apart and 120 tall, the two zoom buttons keep a gap of 40 between them.
  engine::Button& zoomOut =
      AddLabelledButton(scene, panel, "Zoom Out", {1.0f, 0.5f}, {-40, -80}, {160, 120});
  engine::DragRecognizer& recognizer = BuildGestureInput(scene, "Minimap Gestures");

  auto& minimap = panel.gameObject().AddComponent<Korvane::UI::MinimapUI>();
  minimap.minimapCamera = camera;
  minimap.target = target;
  minimap.zoomInButton = zoomIn;
  minimap.zoomOutButton = zoomOut;
  minimap.movingSpeed = data.panStep;
  minimap.minOrthographicSize = data.minSize;
  minimap.maxOrthographicSize = data.maxSize;
  minimap.stepOrthographicSize = data.zoomStep;
  // The tracker is taken from the recognizer set just below, so the map reads its fingers and its
  // drags from one gesture input.
  minimap.fingerTracker = recognizer.fingerTracker;
  minimap.recognizer = recognizer;
  return panel;
}

void BuildIcon(engine::Scene& scene, engine::RectTransform& hud, Korvane::UI::UIController& hub,
               engine::RectTransform& panel, const engine::Ref<MinimapController>& controller) {
  // Zero-sized markers on the HUD's side edges: the icon rests near one of them.
  engine::RectTransform& left = Box(scene, "Left Edge", hud, {0.0f, 0.5f}, {0, 0}, {0, 0});
  engine::RectTransform& right = Box(scene, "Right Edge", hud, {1.0f, 0.5f}, {0, 0}, {0, 0});

  // Centred on the HUD, so its anchored x tells the side of the screen it is on.
  engine::RectTransform& icon = Box(scene, "Map Icon", hud, {0.5f, 0.5f}, {0, 0}, kIconSize);
  Paint(icon, kIconColor);
  auto& button = icon.gameObject().AddComponent<engine::Button>();
  engine::Ref<engine::GameObject> panelObject = panel.gameObject();
  icon.gameObject().AddComponent<ButtonBinding>([panelObject, controller] {
    // Index 0 is the camera that BuildMinimap put in the controller's list; the close button
    // undoes this with -1.
    if (controller) controller->EnableMinimapCamera(0);
    if (panelObject) panelObject->SetActive(true);
  });
  auto& drag = icon.gameObject().AddComponent<Korvane::Gestures::DragIcon>();
  drag.canvas = hud;
  drag.left = left;
  drag.right = right;
  drag.button = button;
  Label(scene, icon, "MAP", 40);

  engine::RectTransform& indicator =
      Box(scene, "Minimap Indicator", icon, {0.5f, 1.0f}, {0, 70}, {60, 60});
  // Neither the badge nor its label takes pointers, so a press on them is not caught here.
  Paint(indicator, kIndicatorColor).SetRaycastTarget(false);
  Label(scene, indicator, "!", 48);
  // The indicator starts hidden, and the hub keeps it to switch it later.
  hub.minimapIndicatior = Hidden(indicator);
}

}  // namespace

void BuildMinimap(engine::Scene& scene, engine::RectTransform& hud, Korvane::UI::UIController& hub,
                  const MinimapData& minimap) {
  engine::Camera& camera =
      BuildMapCamera(scene, "Minimap Camera", minimap.height, minimap.defaultSize);
  auto& controller = scene.CreateGameObject("Minimap Controller").AddComponent<MinimapController>();
  // This camera has to stay the first entry, because the icon asks for it by index.
  controller.minimapCameras.emplace_back(camera);
  engine::Ref<MinimapController> controllerRef = controller;
  engine::RectTransform& panel = BuildPanel(scene, hud, minimap, camera, controllerRef);
  BuildIcon(scene, hud, hub, panel, controllerRef);
}

}  // namespace busdrive::scenes
