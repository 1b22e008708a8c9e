/*
 * Builds the dialog that offers a passenger: a map view on the left, three rows of figures and two
 * buttons on the right. The figures' texts start empty and are handed to PickLevelUI, which also
 * gets the camera, the drag area and the gesture input. Both buttons do their own work first and
 * then go through HidePicker, so the panel and the pause overlay leave together.
 */
#include "scenes/picker_builder.hpp"

#include <string>

#include "game/game_controller.hpp"
#include "map/pick_level_ui.hpp"
#include "scenes/map_view.hpp"
#include "scenes/ui_parts.hpp"

namespace busdrive::scenes {
namespace {

using engine::Vector2;
using Korvane::UI::UIController;

constexpr float kRowHeight = 110.0f;
// Rows are measured down from the panel's top edge: row 0 lies at -170, row 1 at -280 and row 2 at
// -390.
constexpr float kFirstRow = -170.0f;

void HidePicker() {
  // The hub is looked up at the press instead of being captured; with no hub there is nothing to
  // hide.
  if (UIController* hub = UIController::Instance()) {
    hub->ShowPlayLevel(false);
    hub->ShowPauseOverlay(false);
  }
}

/// One row of the offer: a caption on the left and its value, returned, on the right.
engine::Text& OfferRow(engine::Scene& scene, engine::RectTransform& panel, int row,
                       const std::string& caption) {
  const float y = kFirstRow - kRowHeight * static_cast<float>(row);
  engine::RectTransform& name = Box(scene, caption, panel, {1.0f, 1.0f}, {-380, y}, {300, 100});
  Write(name, caption, 40).SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::RectTransform& value =
      Box(scene, caption + " Value", panel, {1.0f, 1.0f}, {-60, y}, {320, 100});
  engine::Text& text = Write(value, "", 48);
  text.SetAlignment(engine::TextAnchor::MiddleRight);
  return text;
}

}  // namespace

void BuildLevelPicker(engine::Scene& scene, engine::RectTransform& hud, UIController& hub,
                      const PickerData& data) {
  engine::Camera& camera = BuildMapCamera(scene, "Level Picker Camera", data.height, data.viewSize);
  engine::RectTransform& panel =
      DialogOnLayer(scene, "Level Picker", hud, {1400, 820}, kDialogLayerOrder);
  Write(Box(scene, "Title", panel, {0.5f, 1.0f}, {0, -30}, {1300, 80}), "Take this passenger?", 52);
  Korvane::UI::GestureTarget& target =
      BuildMapView(scene, panel, {0.0f, 0.5f}, {40, -30}, {640, 640}, camera);
  engine::DragRecognizer& recognizer = BuildGestureInput(scene, "Level Picker Gestures");

  auto& picker = panel.gameObject().AddComponent<Korvane::UI::PickLevelUI>();
  picker.wholeCamera = camera;
  picker.target = target;
  picker.costText = OfferRow(scene, panel, 0, "Reward");
  picker.distanceText = OfferRow(scene, panel, 1, "Distance");
  picker.timerText = OfferRow(scene, panel, 2, "Time");
  picker.movingSpeed = data.panStep;
  picker.distanceModifier = data.metresPerWaypoint;
  // Tracker and recognizer belong to the same gesture input, made for this dialog alone.
  picker.fingerTracker = recognizer.fingerTracker;
  picker.recognizer = recognizer;

  auto& view = panel.gameObject().AddComponent<MapViewCamera>();
  view.camera = camera;
  // Read here, before a drag can have moved the camera, so it is the place over the town to come
  // back to.
  view.homePosition = camera.transform().position();

  AddButton(scene, panel, "Play", {1.0f, 0.0f}, {-380, 40}, [] {
    // Without a game controller no level starts, but the dialog still closes.
    if (auto* controller = Korvane::Game::GameController::Instance()) {
      controller->PlayInifiniteLevel();
    }
    HidePicker();
  });
  engine::Ref<Korvane::UI::PickLevelUI> pickerRef = picker;
  AddButton(scene, panel, "Close", {1.0f, 0.0f}, {-40, 40}, [pickerRef] {
    // The offer is declined before the panel that carries the picker is hidden.
    if (pickerRef) pickerRef->Close();
    HidePicker();
  });
  hub.playLevel = panel.gameObject();
}

}  // namespace busdrive::scenes
