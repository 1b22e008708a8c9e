#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "garage/item_type.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"

/// The part objects of one kind on a vehicle, of which at most one item shows.
/// When it starts, a holder fits the item remembered under `carID` + kind
/// word + "ID" (absent = 0); a remembered index with no object leaves the
/// whole kind switched off.
class PartHolder : public engine::Component {
 public:
  /// The truck whose keys the holder reads; set on the vehicle template.
  std::int32_t carID = 0;

  [[nodiscard]] virtual ItemType itemType() const = 0;
  /// The kind's set operation: everything of the kind off, then item `id` to `state`.
  virtual void Set(int id, bool state) = 0;
  /// What a holder start and a selection do to show item `id`.
  virtual void Fit(int id) { Set(id, true); }
  /// The items whose objects are shown, lowest first (for the timeline and checks).
  [[nodiscard]] virtual std::vector<int> ShownItems() const = 0;

  void Start() override;
};

using PartObjects = std::vector<engine::Ref<engine::GameObject>>;

/// A holder with one object per item.
class SingleItemHolder : public PartHolder {
 public:
  void Set(int id, bool state) override;
  [[nodiscard]] std::vector<int> ShownItems() const override;

 protected:
  [[nodiscard]] virtual const PartObjects& items() const = 0;
};

class T_Exhaust : public SingleItemHolder {
 public:
  PartObjects Exhausts;
  void SetExhaust(int id, bool state) { Set(id, state); }
  [[nodiscard]] ItemType itemType() const override { return ItemType::Exhaust; }

 protected:
  [[nodiscard]] const PartObjects& items() const override { return Exhausts; }
};

class T_Guard : public SingleItemHolder {
 public:
  PartObjects Guards;
  void SetGuard(int id, bool state) { Set(id, state); }
  [[nodiscard]] ItemType itemType() const override { return ItemType::Guard; }

 protected:
  [[nodiscard]] const PartObjects& items() const override { return Guards; }
};

class T_Horn : public SingleItemHolder {
 public:
  PartObjects Horns;
  void SetHorn(int id, bool state) { Set(id, state); }
  [[nodiscard]] ItemType itemType() const override { return ItemType::Horn; }

 protected:
  [[nodiscard]] const PartObjects& items() const override { return Horns; }
};

class T_Roof : public SingleItemHolder {
 public:
  PartObjects Roofs;
  void SetRoof(int id, bool state) { Set(id, state); }
  [[nodiscard]] ItemType itemType() const override { return ItemType::Roof; }

 protected:
  [[nodiscard]] const PartObjects& items() const override { return Roofs; }
};

/// Eleven ring designs, each a set of objects (one per wheel).
class T_Rings : public PartHolder {
 public:
  static constexpr int kDesigns = 11;
  /// Fitting a ring clears only the designs below this one first.
  static constexpr int kClearedDesigns = 6;

  PartObjects Ring_0, Ring_1, Ring_2, Ring_3, Ring_4, Ring_5, Ring_6, Ring_7, Ring_8, Ring_9,
      Ring_10;

  /// Every object of design `id` (0..10) to `state`; other ids do nothing,
  /// and the other designs are left as they are.
  void SetRing(int id, bool state);
  /// Design `id`'s list; null outside 0..10.
  [[nodiscard]] PartObjects* Design(int id);
  [[nodiscard]] const PartObjects* Design(int id) const;

  [[nodiscard]] ItemType itemType() const override { return ItemType::Ring; }
  void Set(int id, bool state) override { SetRing(id, state); }
  /// Designs 0 to 5 off (only these six), then design `id` on.
  void Fit(int id) override;
  [[nodiscard]] std::vector<int> ShownItems() const override;
};
