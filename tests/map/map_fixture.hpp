#pragma once

// A screen of 800 x 600 pixels with one UI layer, pointer events and touches,
// for the map's components: helpers to lay out rectangles, images and
// buttons, a gesture input (finger tracker and drag recognizer), a player
// vehicle standing still (no gravity), and touches that tap and drag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/screen.hpp"
#include "platform/gestures/drag_recognizer.hpp"
#include "platform/gestures/finger_tracker.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/vehicle/car_builder.hpp"
#include "tests/support/test_world.hpp"

namespace testing_support {

class MapTest : public TestWorld {
 protected:
  /// The canvas's local origin: the middle of the screen.
  static constexpr engine::Vector2 kCentre{400.0f, 300.0f};

  MapTest() { engine::PhysicsWorld::Current().SetGravity(engine::Vector3{0.0f}); }

  // Building ----------------------------------------------------------------

  /// A rectangle centred at `position` from the middle of `parent` (canvas units).
  engine::RectTransform& AddRect(const std::string& name, engine::RectTransform& parent,
                                 engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform& rect = engine::RectTransform::Create(scene(), name, &parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }
  /// A rectangle that pointers hit.
  engine::RectTransform& AddImage(const std::string& name, engine::RectTransform& parent,
                                  engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform& rect = AddRect(name, parent, position, size);
    rect.gameObject().AddComponent<engine::Image>();
    return rect;
  }
  engine::Button& AddButton(const std::string& name, engine::RectTransform& parent,
                            engine::Vector2 position, engine::Vector2 size = {80.0f, 80.0f}) {
    return AddImage(name, parent, position, size).gameObject().AddComponent<engine::Button>();
  }
  engine::RectTransform& root() { return *canvas.rectTransform(); }

  /// A finger tracker with a drag recognizer on one object, switched off.
  void BuildGestureInput() {
    engine::GameObject& object = Create("Fingers");
    tracker = &object.AddComponent<engine::FingerTracker>();
    recognizer = &object.AddComponent<engine::DragRecognizer>();
    recognizer->fingerTracker = tracker;
    tracker->SetEnabled(false);
    recognizer->SetEnabled(false);
    object.SetActive(false);
  }
  /// The player's vehicle, standing at `position`.
  engine::CarController& BuildVehicle(const engine::Vector3& position) {
    engine::GameObject& car = engine::BuildCar(scene());
    car.transform().SetPosition(position);
    return *car.GetComponent<engine::CarController>();
  }

  // Touches -----------------------------------------------------------------

  void Tap(engine::Vector2 point) {
    input.BeginTouch(0, point);
    Step();
    input.EndTouch(0);
    Step();
  }
  /// Down at `from`, to `to` in one move, held still for `holdFrames`
  /// frames, then up.
  void Drag(engine::Vector2 from, engine::Vector2 to, int holdFrames = 0) {
    input.BeginTouch(0, from);
    Step();
    input.MoveTouch(0, to);
    Step();
    Step(holdFrames);
    input.EndTouch(0);
    Step();
  }

  const engine::QuietConsole quiet;
  bool screenSet_ = engine::Screen::SetResolution(800, 600, false);
  engine::InputState& input = engine.System<engine::InputState>();
  engine::UIEventSystem& events = engine.System<engine::UIEventSystem>();
  engine::Canvas& canvas = engine::Canvas::Create(scene(), "Canvas");
  engine::Ref<engine::FingerTracker> tracker;
  engine::Ref<engine::DragRecognizer> recognizer;
};

}  // namespace testing_support
