#include "platform/window/draw_batches.hpp"

#include <algorithm>
#include <numeric>
#include <type_traits>

#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/window/mesh_geometry.hpp"

namespace engine {
namespace {

// Below this alpha a colour is see-through; 8-bit colours of 255 stay opaque.
constexpr float kOpaqueAlpha = 0.999f;
// Flatter than this share of its width, a thing casts no shadow.
constexpr float kFlatShare = 0.02f;

const void* TextureIdentity(const TextureBinding& texture) {
  return std::visit(
      [](const auto& held) -> const void* {
        if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
          return nullptr;
        } else {
          return held.get();
        }
      },
      texture);
}

struct Entry {
  MeshKind mesh;
  TextureBinding texture;
  bool mirrored;
  bool castsShadow;
  bool coarse;
  MeshInstance instance;
  float distance;
  /// The height of its top, which orders the flat layers.
  float top;
};

bool SameBatch(const DrawBatch& batch, const Entry& entry) {
  return batch.mesh == entry.mesh && batch.mirrored == entry.mirrored &&
         batch.castsShadow == entry.castsShadow && batch.coarse == entry.coarse &&
         TextureIdentity(batch.texture) == TextureIdentity(entry.texture);
}

DrawBatch MakeBatch(Entry& entry, bool transparent) {
  return {entry.mesh,   std::move(entry.texture), entry.mirrored, transparent, entry.castsShadow,
          entry.coarse, {entry.instance}};
}

}  // namespace

bool CastsShadow(const MeshRenderer& renderer) {
  const std::shared_ptr<Material>& material = renderer.sharedMaterial();
  const Vector3& extents = renderer.bounds().extents;
  const bool flat = extents.y < kFlatShare * std::max(extents.x, extents.z);
  return (!material || material->color().a >= kOpaqueAlpha) && !flat;
}

bool DrawsCoarse(MeshKind kind, const Matrix4x4& localToWorld, float distance) {
  if (!HasCoarseDetail(kind)) return false;
  // The round section lies across the local y axis; a sphere's is its widest.
  float across =
      std::max(glm::length(Vector3{localToWorld[0]}), glm::length(Vector3{localToWorld[2]}));
  if (kind == MeshKind::Sphere) across = std::max(across, glm::length(Vector3{localToWorld[1]}));
  return 0.5f * across < kCoarseShare * distance;
}

std::vector<DrawBatch> BuildDrawBatches(const std::vector<MeshRenderer*>& renderers,
                                        const Vector3& eye) {
  std::vector<Entry> opaque;
  std::vector<Entry> blended;
  for (const MeshRenderer* renderer : renderers) {
    const std::shared_ptr<Material>& material = renderer->sharedMaterial();
    const Matrix4x4 model = renderer->transform().localToWorldMatrix();
    const Bounds& bounds = renderer->bounds();
    const Color color = material ? material->color() : Color::white();
    const float distance = glm::distance(eye, bounds.center);
    Entry entry{
        renderer->mesh(),
        material ? material->mainTexture() : TextureBinding{},
        glm::determinant(glm::mat3{model}) < 0.0f,
        CastsShadow(*renderer),
        DrawsCoarse(renderer->mesh(), model, distance),
        {model, color, material ? material->GetColor(Material::kEmissionColor) : Color::black()},
        distance,
        bounds.max().y};
    (entry.instance.color.a < kOpaqueAlpha ? blended : opaque).push_back(std::move(entry));
  }
  // Sorted by index: moving the entries themselves makes g++ 12 see uninitialised variants.
  std::vector<std::size_t> farToNear(blended.size());
  std::iota(farToNear.begin(), farToNear.end(), std::size_t{0});
  std::stable_sort(farToNear.begin(), farToNear.end(), [&](std::size_t a, std::size_t b) {
    return blended[a].distance > blended[b].distance;
  });

  // Opaque instances nearest first, so the depth test spares what they hide;
  // flat ones (the ground, asphalt, paint) after every standing one, as what
  // stands on them hides them, from the top layer down, as the eye looks on
  // them from above (the ground's middle is a poor measure of how near it is).
  std::vector<std::size_t> nearToFar(opaque.size());
  std::iota(nearToFar.begin(), nearToFar.end(), std::size_t{0});
  std::stable_sort(nearToFar.begin(), nearToFar.end(), [&](std::size_t a, std::size_t b) {
    const bool aFlat = !opaque[a].castsShadow;
    const bool bFlat = !opaque[b].castsShadow;
    if (aFlat != bFlat) return bFlat;
    if (aFlat && opaque[a].top != opaque[b].top) return opaque[a].top > opaque[b].top;
    return opaque[a].distance < opaque[b].distance;
  });

  std::vector<DrawBatch> batches;
  for (const std::size_t index : nearToFar) {
    Entry& entry = opaque[index];
    const auto found = std::find_if(batches.begin(), batches.end(), [&](const DrawBatch& batch) {
      return SameBatch(batch, entry);
    });
    if (found != batches.end()) {
      found->instances.push_back(entry.instance);
    } else {
      batches.push_back(MakeBatch(entry, false));
    }
  }
  // A blended renderer joins only the batch right before it, so far-to-near order holds.
  const std::size_t firstBlended = batches.size();
  for (const std::size_t index : farToNear) {
    Entry& entry = blended[index];
    if (batches.size() > firstBlended && SameBatch(batches.back(), entry)) {
      batches.back().instances.push_back(entry.instance);
    } else {
      batches.push_back(MakeBatch(entry, true));
    }
  }
  return batches;
}

}  // namespace engine
