#include "scenes/shown_in_place_of.hpp"

#include "platform/core/game_object.hpp"

namespace busdrive::scenes {

void ShownInPlaceOf::OnEnable() {
  for (const engine::Ref<engine::GameObject>& other : replaced) {
    engine::GameObject* live = other.get();
    if (!live || !live->activeSelf()) continue;
    live->SetActive(false);
    hidden_.push_back(other);
  }
}

void ShownInPlaceOf::OnDisable() {
  // Destroyed, or hidden with a parent: what it hid stays as it is.
  if (gameObject().activeSelf()) return;
  for (const engine::Ref<engine::GameObject>& other : hidden_) {
    if (engine::GameObject* live = other.get()) live->SetActive(true);
  }
  hidden_.clear();
}

}  // namespace busdrive::scenes
