#pragma once

#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/color.hpp"
#include "platform/vehicle/car_builder.hpp"
#include "scenes/vehicle_catalogue_data.hpp"

namespace busdrive::scenes {

/// Whether a window draws `engine`'s cameras: something listens to the
/// render system's camera renders. Purely visual components skip their work
/// when none does, so headless runs pay nothing for them.
[[nodiscard]] bool WindowDraws(engine::Engine& engine);

/// Puts its object where its wheel collider's pose says, every frame a window
/// draws: the wheel mesh rolls, steers and rides the suspension.
class WheelPoseFollower : public engine::Component {
 public:
  engine::Ref<engine::WheelCollider> wheel;

  void LateUpdate() override;
  /// Copies the pose now, drawn or not.
  void Follow();
};

/// A lamp that glows with `glow` (its material's emission) while `lit` says
/// so, checked every frame a window draws. Its renderer gets an own material.
class LampGlow : public engine::Component {
 public:
  std::function<bool()> lit;
  engine::Color glow = engine::Color::white();

  void LateUpdate() override;

 private:
  bool shown_ = false;
};

/// The bus drawn from simple shapes around the package's car of `layout`
/// under `root`:
/// the paint in "Body" (above the wheel arches) and the skirts between them,
/// a band of dark side windows, windscreen, rear window, two doors on the kerb
/// side, a destination sign, head, brake and reverse lights (lit while the car
/// controller brakes or reverses) and wheels ("Wheel Model FL".. "RR") that
/// follow their colliders.
void AddBusLooks(engine::Scene& scene, engine::GameObject& root, const engine::CarLayout& layout,
                 const engine::Color& paint);

/// The truck built by the truck templates, drawn as a cab ("Body", in the
/// truck's paint) in front of a cargo box: windows, bumper, chassis,
/// headlights, lamps under its brake and reverse lights that glow while the
/// controller lights them, and hub caps on the wheel models.
void AddTruckLooks(engine::Scene& scene, engine::GameObject& root, const TruckData& truck);

/// The trailer drawn as a box van on a chassis with landing legs, tail lamps
/// and wheels that follow their colliders.
void AddTrailerLooks(engine::Scene& scene, engine::GameObject& root, const TrailerData& trailer);

}  // namespace busdrive::scenes
