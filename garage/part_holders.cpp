/*
 * Switches a vehicle's part objects so that they match the item remembered in the store. Start
 * reads the fitted index and passes it to the virtual Fit, which goes through Set for
 * single-object kinds and is overridden for rings. ShownItems works backwards, deriving the item
 * numbers from the objects' active flags, so no separate record of the current item has to be kept
 * in step.
 */
#include "garage/part_holders.hpp"

#include "platform/prefs/preference_store.hpp"

namespace {

// One active object is enough for a whole set to count as shown.
bool AnyShown(const PartObjects& objects) {
  for (const auto& object : objects) {
    if (object && object->activeSelf()) return true;
  }
  return false;
}

}  // namespace

bool PartOwned(int carID, ItemType type, int id) {
  return engine::PlayerPrefs::GetInt(
             Korvane::Utils::PrefKeys::OwnedPart(carID, PartKindOf(type), id)) == kOwned;
}

void PartHolder::Start() {
  Fit(engine::PlayerPrefs::GetInt(
      Korvane::Utils::PrefKeys::FittedPart(carID, PartKindOf(itemType()))));
}

void SingleItemHolder::Set(int id, bool state) {
  const PartObjects& objects = items();
  // Clearing comes before the range check, so an id without an object still switches the kind off.
  for (const auto& object : objects) {
    if (object) object->SetActive(false);
  }
  if (id < 0 || static_cast<std::size_t>(id) >= objects.size()) return;
  if (const auto& chosen = objects[static_cast<std::size_t>(id)]) chosen->SetActive(state);
}

std::vector<int> SingleItemHolder::ShownItems() const {
  std::vector<int> shown;
  const PartObjects& objects = items();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i] && objects[i]->activeSelf()) shown.push_back(static_cast<int>(i));
  }
  return shown;
}

const PartObjects* T_Rings::Design(int id) const {
  // The position in this table is the design id, so the order must stay as it is.
  const std::array<const PartObjects*, kDesigns> designs{&Ring_0, &Ring_1, &Ring_2, &Ring_3,
                                                         &Ring_4, &Ring_5, &Ring_6, &Ring_7,
                                                         &Ring_8, &Ring_9, &Ring_10};
  if (id < 0 || id >= kDesigns) return nullptr;
  return designs[static_cast<std::size_t>(id)];
}

PartObjects* T_Rings::Design(int id) {
  // Casting const away is valid because this overload runs on a non-const object; it keeps the
  // table in one place.
  return const_cast<PartObjects*>(static_cast<const T_Rings&>(*this).Design(id));
}

void T_Rings::SetRing(int id, bool state) {
  PartObjects* objects = Design(id);
  if (!objects) return;
  for (const auto& object : *objects) {
    if (object) object->SetActive(state);
  }
}

void T_Rings::Fit(int id) {
  for (int design = 0; design < kClearedDesigns; ++design) SetRing(design, false);
  SetRing(id, true);
}

std::vector<int> T_Rings::ShownItems() const {
  std::vector<int> shown;
  for (int id = 0; id < kDesigns; ++id) {
    // The dereference relies on the loop staying within 0 to 10, where Design does not return
    // null.
    if (AnyShown(*Design(id))) shown.push_back(id);
  }
  return shown;
}
