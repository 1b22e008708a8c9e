/*
 * Small helpers from which the scene builders put their objects together: a coloured material, a
 * compass rotation and a mesh piece with an optional collider.
 */
#include "scenes/scene_parts.hpp"

#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace busdrive::scenes {

std::shared_ptr<engine::Material> MakeMaterial(std::string name, const engine::Color& color) {
  auto material = std::make_shared<engine::Material>(std::move(name));
  material->SetColor(color);
  return material;
}

// A turn about the vertical axis alone, so things stay upright.
engine::Quaternion Facing(float heading) { return engine::Euler(0.0f, heading, 0.0f); }

engine::GameObject& AddPiece(engine::Scene& scene, std::string name, engine::Transform* parent,
                             engine::MeshKind kind, const engine::Vector3& localPosition,
                             const engine::Vector3& scale,
                             std::shared_ptr<engine::Material> material, Solidity solidity) {
  engine::GameObject& piece = scene.CreateGameObject(std::move(name), parent);
  piece.transform().SetLocalPosition(localPosition);
  // The scale sits on the piece itself, so it would also stretch children; callers put parts that
  // must keep their size beside it.
  piece.transform().SetLocalScale(scale);
  piece.AddComponent<engine::MeshRenderer>(kind, std::move(material));
  if (solidity != Solidity::None) {
    // Whatever the mesh's kind, the collider is a box; Solid makes it block and Trigger makes it
    // only report.
    piece.AddComponent<engine::BoxCollider>().SetIsTrigger(solidity == Solidity::Trigger);
  }
  return piece;
}

}  // namespace busdrive::scenes
