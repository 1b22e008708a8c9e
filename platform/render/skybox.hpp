#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/render/material.hpp"

namespace engine {

/// The sky a camera on the same object clears to when its clear mode is
/// CameraClearFlags::Skybox; without one (or with no material) the front end
/// uses its default sky.
class Skybox : public Component {
 public:
  [[nodiscard]] const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace engine
