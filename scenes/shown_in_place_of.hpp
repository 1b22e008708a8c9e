#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class GameObject;
}

namespace busdrive::scenes {

/// Scene content: a panel that takes the place of others on screen, such as
/// the garage's parts strip in place of the stand's menu. When its object is
/// shown it hides those of `replaced` that are shown; when it is hidden itself
/// it shows those it hid, and only those (what the game hid before stays hidden).
/// Whoever shows the panel, the game or a layout check, so sees the screen
/// the player sees.
class ShownInPlaceOf : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> replaced;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::Ref<engine::GameObject>> hidden_;
};

}  // namespace busdrive::scenes
