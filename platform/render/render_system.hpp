#pragma once

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/core/handle.hpp"

namespace engine {

class Camera;
class MeshRenderer;

/// The render phase. It exists once a camera has been enabled (or asked for
/// its pixel size, or to render); it then lists the live renderers, which
/// keep themselves listed from there on. Each frame it renders every enabled camera:
/// those with a target texture first, then by increasing depth, ties in the
/// order they were enabled. With no window, rendering a camera is the
/// bookkeeping a frame needs: the renderers it sees are those active and
/// enabled, on a layer in its culling mask, whose bounds meet its view volume;
/// each of their objects' active components gets OnWillRenderObject once for
/// that render, and then `cameraRendered` is raised for the front end to draw.
/// While nothing listens to `cameraRendered` and no component handles
/// OnWillRenderObject, a render does no culling at all; while nothing listens
/// but some do (a mirror), it culls only the renderers of objects that were
/// given such a component, so a headless frame with a mirror stays cheap.
class RenderSystem : public EngineSystem {
 public:
  /// Lists the renderers of the current engine that are already active and enabled.
  RenderSystem();

  void Render() override;
  /// Renders one camera now (enabled or not). A render may start inside
  /// another's OnWillRenderObject (a mirror's reflection): it completes first.
  void RenderCamera(Camera& camera);

  /// The camera being rendered (the innermost one), or nullptr between renders.
  [[nodiscard]] Camera* current() const;
  /// Enabled cameras in render order.
  [[nodiscard]] std::vector<Camera*> cameras() const;

  /// Every renderer active and enabled on a layer in `cullingMask`, seen or
  /// not, in the order they were enabled: what may cast a shadow into a view.
  [[nodiscard]] std::vector<MeshRenderer*> ActiveRenderers(int cullingMask) const;

  /// The screen's size in pixels (cameras without a target texture draw to
  /// it): the one resolution of Screen, so cameras and canvases agree.
  [[nodiscard]] int screenWidth() const;
  [[nodiscard]] int screenHeight() const;

  /// Set while mirrored geometry renders: the front end flips its front faces.
  [[nodiscard]] bool invertCulling() const { return invertCulling_; }
  void SetInvertCulling(bool invert) { invertCulling_ = invert; }

  /// Raised at the end of each camera render with the renderers it saw (still
  /// alive after their OnWillRenderObject); the pointers last for the call only.
  Event<Camera&, const std::vector<MeshRenderer*>&> cameraRendered;

 private:
  friend class Camera;
  friend class MeshRenderer;
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);

  std::vector<Ref<Camera>> cameras_;          // enable order
  std::vector<Ref<MeshRenderer>> renderers_;  // enable order
  std::vector<Ref<Camera>> rendering_;        // innermost last
  bool invertCulling_ = false;
};

}  // namespace engine
