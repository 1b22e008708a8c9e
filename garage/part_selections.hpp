#pragma once

#include "garage/item_type.hpp"
#include "garage/part_holders.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

class T_Shop;

/// The row of item buttons of one part kind. When it starts it finds the
/// scene's purchase window, writes the prices into the price labels and
/// updates the lock badges. Selecting an owned item fits and remembers it on
/// the truck on display; selecting a locked one previews it there (nothing is
/// stored) and opens the purchase window with it pending.
///
/// Both the ownership test and the fitting use the holder of the truck on
/// display, found anew each time, so a selection after the displayed truck
/// changed never takes the earlier truck's ownership for this one's.
class PartSelection : public engine::Component {
 public:
  engine::Ref<T_Shop> tShop;

  /// Finds the displayed truck's holder, then shows lock badge n for every
  /// priced item n that the truck does not own.
  void UpdateLocks();

  void Start() override;

 protected:
  explicit PartSelection(ItemType type) : type_(type) {}
  void Select(int id);

  /// The active holder of this kind in the scene (the truck on display), or null.
  [[nodiscard]] virtual PartHolder* FindActiveHolder() const = 0;
  /// Remembers the holder in the kind's named field.
  virtual void Hold(PartHolder* holder) = 0;

 private:
  ItemType type_;
};

class T_ExhaustSelection : public PartSelection {
 public:
  T_ExhaustSelection() : PartSelection(ItemType::Exhaust) {}
  engine::Ref<T_Exhaust> exhausts;
  void SelectExhaust(int id) { Select(id); }

 protected:
  [[nodiscard]] PartHolder* FindActiveHolder() const override;
  void Hold(PartHolder* holder) override { exhausts = dynamic_cast<T_Exhaust*>(holder); }
};

class T_GuardSelection : public PartSelection {
 public:
  T_GuardSelection() : PartSelection(ItemType::Guard) {}
  engine::Ref<T_Guard> guards;
  void SelectGuard(int id) { Select(id); }

 protected:
  [[nodiscard]] PartHolder* FindActiveHolder() const override;
  void Hold(PartHolder* holder) override { guards = dynamic_cast<T_Guard*>(holder); }
};

class T_HornSelection : public PartSelection {
 public:
  T_HornSelection() : PartSelection(ItemType::Horn) {}
  engine::Ref<T_Horn> horns;
  void SelectHorn(int id) { Select(id); }

 protected:
  [[nodiscard]] PartHolder* FindActiveHolder() const override;
  void Hold(PartHolder* holder) override { horns = dynamic_cast<T_Horn*>(holder); }
};

class T_RoofSelection : public PartSelection {
 public:
  T_RoofSelection() : PartSelection(ItemType::Roof) {}
  engine::Ref<T_Roof> roofs;
  void SelectRoof(int id) { Select(id); }

 protected:
  [[nodiscard]] PartHolder* FindActiveHolder() const override;
  void Hold(PartHolder* holder) override { roofs = dynamic_cast<T_Roof*>(holder); }
};

class T_RingSelection : public PartSelection {
 public:
  T_RingSelection() : PartSelection(ItemType::Ring) {}
  engine::Ref<T_Rings> rings;
  void SelectRing(int id) { Select(id); }

 protected:
  [[nodiscard]] PartHolder* FindActiveHolder() const override;
  void Hold(PartHolder* holder) override { rings = dynamic_cast<T_Rings*>(holder); }
};
