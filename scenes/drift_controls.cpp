/*
 * Builds the on-screen controls of the truck scenes on a canvas of their own and ties them to the
 * input system through small callbacks. The controls are boxes anchored to the screen's corners
 * under one group, and the held ones share a helper that gives them box, paint and label.
 * Callbacks reach the input through a handle, not a plain reference, so they do nothing once it is
 * gone. The input in turn receives the wheel, the arrow group and the reverse indicator to work
 * with later.
 */
#include "scenes/drift_controls.hpp"

#include <cmath>

#include "driving/camera_manager.hpp"
#include "driving/steering_wheel.hpp"
#include "driving/vehicle_horn.hpp"
#include "platform/render/texture2d.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/sprite.hpp"
#include "scenes/button_binding.hpp"
#include "scenes/hold_button.hpp"
#include "scenes/ui_parts.hpp"

namespace busdrive::scenes {
namespace {

using engine::Vector2;

constexpr Vector2 kReferenceResolution{1920.0f, 1080.0f};
constexpr Vector2 kWheelSize{380.0f, 380.0f};
constexpr Vector2 kArrowSize{190.0f, 190.0f};
constexpr Vector2 kPedalSize{170.0f, 260.0f};
constexpr Vector2 kSmallButton{150.0f, 110.0f};
const engine::Color kControlColor{1.0f, 1.0f, 1.0f, 0.35f};
// Light enough to stand out from the dark yard under it, dark enough for white labels.
const engine::Color kPedalColor{0.5f, 0.52f, 0.56f, 0.6f};

std::shared_ptr<engine::Sprite> SolidSprite(std::string name, const engine::Color& color) {
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  texture->SetName(std::move(name));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, color);
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {0.0f, 0.0f, 4.0f, 4.0f});
}

/// A steering wheel: a rim with three spokes, on a clear ground.
std::shared_ptr<engine::Sprite> WheelSprite() {
  constexpr int kSize = 128;
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
  texture->SetName("Steering Wheel");
  const engine::Color rim{0.92f, 0.92f, 0.9f, 0.8f};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The half pixel makes the coordinates run evenly about the hub: column 0 gives -63.5 and
      // column 127 gives 63.5. Without it the wheel would sit off centre.
      const Vector2 at{static_cast<float>(x) - kSize * 0.5f + 0.5f,
                       static_cast<float>(y) - kSize * 0.5f + 0.5f};
      // The radius is a share of half the picture, so the middle of an edge lies at 63.5 / 64,
      // about 0.99. The rim runs from 0.78 to 0.98 and the spokes reach 0.85, so the two overlap
      // and leave no gap.
      const float radius = glm::length(at) / (kSize * 0.5f);
      // Spokes left, right and down from the hub; the top stays open to show the turn.
      const bool spoke =
          radius < 0.85f && ((std::abs(at.y) < 5.0f) || (at.y < 0.0f && std::abs(at.x) < 5.0f));
      const bool ring = radius > 0.78f && radius < 0.98f;
      const bool hub = radius < 0.22f;
      if (ring || spoke || hub) texture->SetPixel(x, y, rim);
    }
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {0.0f, 0.0f, kSize, kSize});
}

// The label serves twice: it is copied as the box's name first and moved into the text after that,
// so the two steps cannot change places. The text ignores touches and leaves them to the painted
// box that carries the button. The caller sets the callbacks it needs.
HoldButton& Hold(engine::Scene& scene, engine::RectTransform& parent, std::string label,
                 Vector2 anchor, Vector2 position, Vector2 size, const engine::Color& color) {
  engine::RectTransform& rect = Box(scene, label, parent, anchor, position, size);
  Paint(rect, color);
  Write(Cover(scene, "Label", rect), std::move(label), 40).SetRaycastTarget(false);
  return rect.gameObject().AddComponent<HoldButton>();
}

/// Runs `action` on the input while it lives.
std::function<void()> On(engine::Ref<InputSystem> input, void (*action)(InputSystem&)) {
  // The action is a plain function pointer, so a lambda passed in can capture nothing and works on
  // the input it is given.
  return [input, action] {
    if (InputSystem* live = input.get()) action(*live);
  };
}

void Click(engine::Scene& scene, engine::RectTransform& parent, std::string label, Vector2 anchor,
           Vector2 position, std::function<void()> action) {
  AddButton(scene, parent, std::move(label), anchor, position, std::move(action), kSmallButton);
}

}  // namespace

DriftControls BuildDriftControls(engine::Scene& scene, InputSystem& input) {
  engine::Canvas& canvas = engine::Canvas::Create(scene, "Drift HUD");
  auto& scaler = canvas.gameObject().AddComponent<engine::CanvasScaler>();
  scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution(kReferenceResolution);
  scaler.SetMatchWidthOrHeight(0.5f);
  engine::RectTransform& screen = *canvas.rectTransform();
  // The driving controls hang together, so a level's end can hide them at once.
  engine::RectTransform& hud = Cover(scene, "Controller", screen);
  const engine::Ref<InputSystem> to(input);

  engine::RectTransform& wheelControl =
      Box(scene, "Steering Wheel Control", hud, {0.0f, 0.0f}, {60.0f, 60.0f}, kWheelSize);
  // Paint adds the image that `UI_Element` looks up below, so the graphic has to be painted before
  // that lookup.
  engine::RectTransform& wheelGraphic = Cover(scene, "Wheel", wheelControl);
  Paint(wheelGraphic, engine::Color::white()).SetSprite(WheelSprite());
  auto& wheel = wheelControl.gameObject().AddComponent<SteeringWheel>();
  wheel.UI_Element = wheelGraphic.gameObject().GetComponent<engine::Image>();
  input.steeringWheel = wheel;
  input.sWheel = Hidden(wheelControl);

  // The group takes the same corner as the wheel, since only one of the two schemes is shown at a
  // time. Its width is two arrows of 190 and a gap of 40.
  engine::RectTransform& arrows =
      Box(scene, "Arrow Keys", hud, {0.0f, 0.0f}, {60.0f, 60.0f}, {420.0f, kArrowSize.y});
  HoldButton& left =
      Hold(scene, arrows, "Left", {0.0f, 0.0f}, {0.0f, 0.0f}, kArrowSize, kControlColor);
  left.onHold = On(to, [](InputSystem& i) { i.Steer(false); });
  left.onRelease = On(to, [](InputSystem& i) { i.SteerRelease(); });
  HoldButton& right =
      Hold(scene, arrows, "Right", {1.0f, 0.0f}, {0.0f, 0.0f}, kArrowSize, kControlColor);
  right.onHold = On(to, [](InputSystem& i) { i.Steer(true); });
  right.onRelease = On(to, [](InputSystem& i) { i.SteerRelease(); });
  input.arrowKeys = Hidden(arrows);

  HoldButton& gas = Hold(scene, hud, "Gas", {1.0f, 0.0f}, {-60.0f, 60.0f}, kPedalSize, kPedalColor);
  gas.onHold = On(to, [](InputSystem& i) { i.Throttle(); });
  gas.onRelease = On(to, [](InputSystem& i) { i.ThrottleRelease(); });
  HoldButton& brake =
      Hold(scene, hud, "Brake", {1.0f, 0.0f}, {-260.0f, 60.0f}, kPedalSize, kPedalColor);
  // The brake is a state, set once on press and cleared on release, while the gas repeats its call
  // for as long as it is held.
  brake.onPress = On(to, [](InputSystem& i) { i.Brake(true); });
  brake.onRelease = On(to, [](InputSystem& i) { i.Brake(false); });

  HoldButton& horn =
      Hold(scene, hud, "Horn", {1.0f, 0.0f}, {-460.0f, 60.0f}, kSmallButton, kPedalColor);
  // The horn is looked up at each call, so it may be set after the controls are built, or be
  // absent.
  horn.onHold = On(to, [](InputSystem& i) {
    if (i.hornComponent) i.hornComponent->HornOn();
  });
  horn.onRelease = On(to, [](InputSystem& i) {
    if (i.hornComponent) i.hornComponent->HornOff();
  });

  engine::RectTransform& reverse =
      Box(scene, "Reverse", hud, {1.0f, 0.0f}, {-60.0f, 360.0f}, kSmallButton);
  engine::Image& indicator = Paint(reverse, engine::Color::white());
  // The input keeps both sprites so that it can swap the indicator's picture; the green one is
  // shown to begin with. The image is painted white, which leaves the sprites' own colours
  // unchanged.
  input.reverseOffSprite = SolidSprite("Reverse Off", {0.2f, 0.7f, 0.3f, 1.0f});
  input.reverseOnSprite = SolidSprite("Reverse On", {0.9f, 0.2f, 0.15f, 1.0f});
  indicator.SetSprite(input.reverseOffSprite);
  input.reverseImage = indicator;
  Write(Cover(scene, "Label", reverse), "R", 56).SetRaycastTarget(false);
  reverse.gameObject().AddComponent<engine::Button>();
  reverse.gameObject().AddComponent<ButtonBinding>(
      On(to, [](InputSystem& i) { i.ToggleReversing(); }));

  Click(scene, hud, "Camera", {1.0f, 1.0f}, {-40.0f, -40.0f}, On(to, [](InputSystem& i) {
          if (i.camManager) i.camManager->NextCam();
        }));
  return {screen, hud};
}

}  // namespace busdrive::scenes
