/*
 * Enabled flares and shafts append themselves to the shared LightEffects lists and take themselves
 * out when disabled.
 */
#include "platform/render/light_effects.hpp"

#include <algorithm>

namespace engine {
namespace {

template <class T>
void Forget(std::vector<Ref<T>>& list, const T* item) {
  // Also drops references whose object is gone; the rest keep their order.
  std::erase_if(list, [item](const Ref<T>& held) { return !held || held.get() == item; });
}

}  // namespace

void LensFlare::OnEnable() { engine().System<LightEffects>().flares_.emplace_back(*this); }
void LensFlare::OnDisable() { Forget(engine().System<LightEffects>().flares_, this); }

void LightShafts::OnEnable() { engine().System<LightEffects>().shafts_.emplace_back(*this); }
void LightShafts::OnDisable() { Forget(engine().System<LightEffects>().shafts_, this); }

}  // namespace engine
