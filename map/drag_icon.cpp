/*
 * Lets the player drag an icon and stores a resting place at its left or right side. A press
 * records the grab offset, each drag event places the icon by it, and the release stores the
 * resting place without moving the icon. The button goes off with the first drag event and comes
 * back on in OnEndDrag.
 */
#include "map/drag_icon.hpp"

#include <string>

#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rect_transform_utility.hpp"
#include "platform/ui/selectable.hpp"
#include "save/pref_keys.hpp"

namespace Korvane::Gestures {
namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;
using engine::PlayerPrefs;

constexpr float kDefaultPosX = -450.0f;
// In effect on a first start, when Start stores an x but no y.
constexpr float kDefaultPosY = 0.0f;

float LocalX(const engine::Ref<engine::RectTransform>& marker) {
  // A missing marker counts as x 0.
  return marker ? marker->transform().localPosition().x : 0.0f;
}

}  // namespace

void DragIcon::Start() {
  if (!canvas || !left || !right) {
    engine::Debug::LogError("The drag icon '" + gameObject().name() +
                            "' needs its canvas and its left and right markers");
  }
  imgRect = GetComponent<engine::RectTransform>();
  const std::string keyX(PrefKeys::DragIconPosX);
  const std::string keyY(PrefKeys::DragIconPosY);
  // Written before the read below, so the first start already shows the icon at the left resting
  // place.
  if (!PlayerPrefs::HasKey(keyX)) PlayerPrefs::SetFloat(keyX, LocalX(left) + offsetX);
  if (engine::RectTransform* rect = imgRect.get()) {
    rect->SetAnchoredPosition(
        {PlayerPrefs::GetFloat(keyX, kDefaultPosX), PlayerPrefs::GetFloat(keyY, kDefaultPosY)});
  }
}

bool DragIcon::CanvasPoint(const engine::PointerEventData& eventData,
                           engine::Vector2& point) const {
  engine::RectTransform* layer = canvas.get();
  return layer && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                      *layer, eventData.position, eventData.enterEventCamera, point);
}

void DragIcon::OnPointerDown(const engine::PointerEventData& eventData) {
  engine::Vector2 point{0.0f};
  if (!imgRect || !CanvasPoint(eventData, point)) return;
  // Keeping this difference stops the icon from jumping its centre to the finger on the first drag
  // event.
  offset = imgRect->anchoredPosition() - point;
}

void DragIcon::OnDrag(const engine::PointerEventData& eventData) {
  if (engine::Button* own = button.get(); own && own->enabled()) own->SetEnabled(false);
  engine::Vector2 point{0.0f};
  if (!imgRect || !CanvasPoint(eventData, point)) return;
  imgRect->SetAnchoredPosition(offset + point);
}

void DragIcon::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
  offset = engine::Vector2{0.0f};
  if (!imgRect) return;
  const engine::Vector2 now = imgRect->anchoredPosition();
  // The offset points inwards on both sides: with markers at -550 and 550 and an offset of 100,
  // the places are -450 and 450. An x of exactly 0 goes right.
  const float restX = now.x < 0.0f ? LocalX(left) + offsetX : LocalX(right) - offsetX;
  MoveTo({restX, now.y});
}

void DragIcon::OnEndDrag(const engine::PointerEventData& /*eventData*/) {
  if (engine::Button* own = button.get()) own->SetEnabled(true);
  offset = engine::Vector2{0.0f};
}

void DragIcon::MoveTo(engine::Vector2 target) {
  PlayerPrefs::SetFloat(std::string(PrefKeys::DragIconPosX), target.x);
  PlayerPrefs::SetFloat(std::string(PrefKeys::DragIconPosY), target.y);
}

}  // namespace Korvane::Gestures
