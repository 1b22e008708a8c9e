#pragma once

#include <memory>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/color.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace busdrive::scenes {

/// The layer of what only the map cameras draw (the bus's map marker, the
/// routes' map dots); the main camera leaves it out.
inline constexpr int kMapLayer = 8;

/// A material of one colour, to share between renderers.
[[nodiscard]] std::shared_ptr<engine::Material> MakeMaterial(std::string name,
                                                             const engine::Color& color);

/// The rotation of something facing `heading` (degrees clockwise from north).
[[nodiscard]] engine::Quaternion Facing(float heading);

/// What a scenery piece is to physics.
enum class Solidity { None, Solid, Trigger };

/// A mesh of `kind` under `parent` (or at the root), scaled to `scale`, drawn
/// with `material`, and with a unit box collider (so of the same size) when asked.
engine::GameObject& AddPiece(engine::Scene& scene, std::string name, engine::Transform* parent,
                             engine::MeshKind kind, const engine::Vector3& localPosition,
                             const engine::Vector3& scale,
                             std::shared_ptr<engine::Material> material,
                             Solidity solidity = Solidity::None);

}  // namespace busdrive::scenes
