#include "platform/window/draw_batches.hpp"

#include <algorithm>
#include <numeric>
#include <type_traits>

#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace engine {
namespace {

// Below this alpha a colour is see-through; 8-bit colours of 255 stay opaque.
constexpr float kOpaqueAlpha = 0.999f;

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
  MeshInstance instance;
  float distance;
};

bool SameBatch(const DrawBatch& batch, const Entry& entry) {
  return batch.mesh == entry.mesh && batch.mirrored == entry.mirrored &&
         TextureIdentity(batch.texture) == TextureIdentity(entry.texture);
}

DrawBatch MakeBatch(Entry& entry, bool transparent) {
  return {entry.mesh, std::move(entry.texture), entry.mirrored, transparent, {entry.instance}};
}

}  // namespace

std::vector<DrawBatch> BuildDrawBatches(const std::vector<MeshRenderer*>& renderers,
                                        const Vector3& eye) {
  std::vector<Entry> opaque;
  std::vector<Entry> blended;
  for (const MeshRenderer* renderer : renderers) {
    const std::shared_ptr<Material>& material = renderer->sharedMaterial();
    const Matrix4x4 model = renderer->transform().localToWorldMatrix();
    Entry entry{renderer->mesh(),
                material ? material->mainTexture() : TextureBinding{},
                glm::determinant(glm::mat3{model}) < 0.0f,
                {model, material ? material->color() : Color::white(),
                 material ? material->GetColor(Material::kEmissionColor) : Color::black()},
                glm::distance(eye, renderer->bounds().center)};
    (entry.instance.color.a < kOpaqueAlpha ? blended : opaque).push_back(std::move(entry));
  }
  // Sorted by index: moving the entries themselves makes g++ 12 see uninitialised variants.
  std::vector<std::size_t> farToNear(blended.size());
  std::iota(farToNear.begin(), farToNear.end(), std::size_t{0});
  std::stable_sort(farToNear.begin(), farToNear.end(), [&](std::size_t a, std::size_t b) {
    return blended[a].distance > blended[b].distance;
  });

  std::vector<DrawBatch> batches;
  for (Entry& entry : opaque) {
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
