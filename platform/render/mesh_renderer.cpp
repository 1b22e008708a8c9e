/*
 * Holds a renderer's mesh, materials and cached world box, and enters or leaves the render
 * system's list as it is enabled or disabled. The box is rebuilt on demand when the transform's
 * version differs from the one it was built for. The first material is either shared or a private
 * copy; ownsFirst_ records which, so both setters of shared materials clear it.
 */
#include "platform/render/mesh_renderer.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/render_system.hpp"

namespace engine {

MeshRenderer::MeshRenderer(MeshKind mesh, std::shared_ptr<Material> material) : mesh_(mesh) {
  if (material) materials_.push_back(std::move(material));
}

void MeshRenderer::SetMesh(MeshKind mesh) {
  mesh_ = mesh;
  // The cached version follows only the transform, so a new mesh must invalidate the box here.
  boundsVersion_ = UINT64_MAX;
}

const Bounds& MeshRenderer::bounds() const {
  const std::uint64_t version = transform().version();
  if (version != boundsVersion_) {
    bounds_ = TransformBounds(LocalBounds(mesh_), transform().localToWorldMatrix());
    boundsVersion_ = version;
  }
  return bounds_;
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  // The getter returns a reference, so the empty case needs a null pointer that outlives the call.
  static const std::shared_ptr<Material> kNone;
  return materials_.empty() ? kNone : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    materials_.front() = std::move(material);
  }
  ownsFirst_ = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  ownsFirst_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
  if (!ownsFirst_) {
    const std::shared_ptr<Material>& shared = sharedMaterial();
    auto own = shared ? std::make_shared<Material>(*shared)
                      : std::make_shared<Material>("Default-Material");
    own->SetName(own->name() + " (Instance)");
    SetSharedMaterial(std::move(own));
    // Must follow SetSharedMaterial, which clears the flag; otherwise each call would copy the
    // copy again.
    ownsFirst_ = true;
  }
  return materials_.front();
}

// Only cameras bring the render system in; it lists the renderers already live.
void MeshRenderer::OnEnable() {
  if (auto* system = gameObject().scene()->engine().FindSystem<RenderSystem>()) {
    system->Add(*this);
  }
}

void MeshRenderer::OnDisable() {
  if (auto* system = gameObject().scene()->engine().FindSystem<RenderSystem>()) {
    system->Remove(*this);
  }
}

}  // namespace engine
