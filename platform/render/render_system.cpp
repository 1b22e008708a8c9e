/*
 * Lists cameras and renderers as they are enabled and, each frame, walks the cameras in render
 * order. Rendering a camera culls the renderers against its view, lets the objects seen run their
 * OnWillRenderObject handlers, then passes the remaining renderers to the cameraRendered
 * listeners. A handler may start another render or destroy things, so entries are held as Ref
 * handles and resolved again after each stage.
 */
#include "platform/render/render_system.hpp"

#include <algorithm>

#include "platform/app/screen.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frustum.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace engine {
namespace {

// Tests the layer's bit: mask 5 (binary 101) takes layers 0 and 2. Layers outside 0..31 are
// refused first, because shifting a 32-bit value by that much is undefined.
bool InMask(int cullingMask, int layer) {
  if (layer < 0 || layer >= 32) return false;
  return ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
}

void SendWillRender(GameObject& object) {
  // A handler may add or destroy components of the object: walk a snapshot.
  std::vector<Ref<Component>> components;
  components.reserve(object.components().size());
  for (const auto& component : object.components()) components.emplace_back(component.get());
  for (const Ref<Component>& entry : components) {
    // Resolved only when its turn comes, since an earlier handler may have destroyed or disabled
    // this component.
    Component* component = entry.get();
    if (component && component->isActiveAndEnabled()) component->OnWillRenderObject();
  }
}

}  // namespace

RenderSystem::RenderSystem() {
  // Renderers enabled before this system existed found nothing to add themselves to, so they are
  // gathered here.
  for (MeshRenderer* renderer : Engine::Current().FindObjectsOfType<MeshRenderer>()) {
    renderers_.emplace_back(renderer);
  }
}

void RenderSystem::Render() {
  const std::vector<Camera*> order = cameras();
  // Turned into handles before the first render, as the raw pointers could dangle once handlers
  // have run.
  const std::vector<Ref<Camera>> entries(order.begin(), order.end());
  for (const Ref<Camera>& entry : entries) {
    // An earlier camera's render may have switched this one off or destroyed it.
    if (Camera* camera = entry.get(); camera && camera->isActiveAndEnabled()) {
      RenderCamera(*camera);
    }
  }
}

void RenderSystem::RenderCamera(Camera& camera) {
  if (camera.destroyed()) return;
  // Comes before the early return below, so a target texture is created even when nothing is
  // culled or drawn.
  if (const auto& target = camera.targetTexture(); target && !target->IsCreated()) {
    target->Create();
  }
  // Nothing would see what it culls: no front end draws, no component prepares.
  if (cameraRendered.listenerCount() == 0 && Component::willRenderReceiverCount() == 0) return;
  // Works as a stack: a render started inside a handler goes on top, and current() gives the outer
  // camera again once it is popped.
  rendering_.emplace_back(&camera);

  const Frustum frustum{camera.projectionMatrix() * camera.worldToCameraMatrix()};
  const int mask = camera.cullingMask();
  const bool frontEndDraws = cameraRendered.listenerCount() > 0;
  // Filled completely before any handler runs, so a handler that enables or disables renderers
  // cannot disturb the loop over renderers_.
  std::vector<Ref<MeshRenderer>> seen;
  for (const Ref<MeshRenderer>& entry : renderers_) {
    const MeshRenderer* renderer = entry.get();
    if (!renderer || !renderer->isActiveAndEnabled()) continue;
    // With nobody drawing, only objects that prepare for a render matter.
    if (!frontEndDraws && !renderer->gameObject().hadWillRenderReceiver()) continue;
    if (!InMask(mask, renderer->gameObject().layer())) continue;
    if (frustum.Intersects(renderer->bounds())) seen.push_back(entry);
  }

  for (const Ref<MeshRenderer>& entry : seen) {
    if (MeshRenderer* renderer = entry.get(); renderer && renderer->isActiveAndEnabled()) {
      SendWillRender(renderer->gameObject());
    }
  }
  std::vector<MeshRenderer*> drawn;
  drawn.reserve(seen.size());
  // Collected only now: a later handler may have switched off or destroyed an earlier renderer.
  for (const Ref<MeshRenderer>& entry : seen) {
    if (MeshRenderer* renderer = entry.get(); renderer && renderer->isActiveAndEnabled()) {
      drawn.push_back(renderer);
    }
  }
  // The listeners are skipped if a handler destroyed the camera, but its stack entry is popped
  // either way.
  if (!camera.destroyed()) cameraRendered.Invoke(camera, drawn);
  rendering_.pop_back();
}

Camera* RenderSystem::current() const {
  return rendering_.empty() ? nullptr : rendering_.back().get();
}

std::vector<Camera*> RenderSystem::cameras() const {
  std::vector<Camera*> enabled;
  for (const Ref<Camera>& entry : cameras_) {
    if (Camera* camera = entry.get(); camera && camera->isActiveAndEnabled()) {
      enabled.push_back(camera);
    }
  }
  // Cameras with a target texture go first whatever their depth: one at depth 5 precedes a screen
  // camera at depth -1. The sort must be stable to keep ties in the order of cameras_.
  std::stable_sort(enabled.begin(), enabled.end(), [](const Camera* a, const Camera* b) {
    const bool aTexture = a->targetTexture() != nullptr;
    const bool bTexture = b->targetTexture() != nullptr;
    if (aTexture != bTexture) return aTexture;
    return a->depth() < b->depth();
  });
  return enabled;
}

std::vector<MeshRenderer*> RenderSystem::ActiveRenderers(int cullingMask) const {
  std::vector<MeshRenderer*> active;
  active.reserve(renderers_.size());
  for (const Ref<MeshRenderer>& entry : renderers_) {
    MeshRenderer* renderer = entry.get();
    if (renderer && renderer->isActiveAndEnabled() &&
        InMask(cullingMask, renderer->gameObject().layer())) {
      active.push_back(renderer);
    }
  }
  return active;
}

int RenderSystem::screenWidth() const { return Screen::width(); }
int RenderSystem::screenHeight() const { return Screen::height(); }

void RenderSystem::Add(Camera& camera) { cameras_.emplace_back(&camera); }

void RenderSystem::Remove(Camera& camera) {
  // Matching by id does not depend on the entry still resolving to a pointer.
  std::erase_if(cameras_,
                [&](const Ref<Camera>& entry) { return entry.id() == camera.handleId(); });
}

void RenderSystem::Add(MeshRenderer& renderer) { renderers_.emplace_back(&renderer); }

void RenderSystem::Remove(MeshRenderer& renderer) {
  std::erase_if(renderers_,
                [&](const Ref<MeshRenderer>& entry) { return entry.id() == renderer.handleId(); });
}

}  // namespace engine
