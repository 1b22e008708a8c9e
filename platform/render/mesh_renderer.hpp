#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace engine {

/// Draws one of the built-in meshes with its materials at its object's pose.
/// Materials are shared (std::shared_ptr): `sharedMaterial()` is the one in
/// use, possibly by many renderers; `material()` swaps in an own copy on
/// first access, so later changes touch only this renderer. Cameras see the
/// renderer while it is active and enabled.
class MeshRenderer : public Component {
 public:
  explicit MeshRenderer(MeshKind mesh = MeshKind::Box, std::shared_ptr<Material> material = {});

  [[nodiscard]] MeshKind mesh() const { return mesh_; }
  void SetMesh(MeshKind mesh);
  /// The mesh's box in world space, from the transform's current pose and
  /// scale; kept while the transform's version stays the same.
  [[nodiscard]] const Bounds& bounds() const;

  /// The first material in use, or null when there is none.
  [[nodiscard]] const std::shared_ptr<Material>& sharedMaterial() const;
  /// Puts `material` first; an own copy made earlier is dropped.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  /// Every material in use, one per sub-mesh.
  [[nodiscard]] const std::vector<std::shared_ptr<Material>>& sharedMaterials() const {
    return materials_;
  }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  /// This renderer's own first material: on first access a copy of the shared
  /// one (named "<name> (Instance)", or a white default when there is none)
  /// replaces it, so `sharedMaterial()` returns the copy from then on. Never null.
  const std::shared_ptr<Material>& material();

  void OnEnable() override;
  void OnDisable() override;

 private:
  MeshKind mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  bool ownsFirst_ = false;
  mutable Bounds bounds_;
  mutable std::uint64_t boundsVersion_ = UINT64_MAX;  // the maximum: not computed yet
};

}  // namespace engine
