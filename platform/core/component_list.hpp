#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

namespace detail {

/// The engine's lists of components; a component remembers its place in each.
enum class ComponentListKind : std::uint8_t { All, FixedUpdate, Update, LateUpdate };
inline constexpr std::size_t kComponentListKinds = 4;

/// Components in creation order. Removing one leaves a null entry until
/// Compact, so a pass over the list may remove anything, itself included.
class ComponentList {
 public:
  explicit ComponentList(ComponentListKind kind) : kind_(static_cast<std::size_t>(kind)) {}

  /// Appends: components are added in creation order, so the list stays in it.
  void Add(Component& component);
  /// Leaves a null entry; a component not in the list is ignored.
  void Remove(Component& component);
  /// Drops the null entries. Never call it during a pass over the list.
  void Compact();

  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] Component* operator[](std::size_t index) const { return entries_[index]; }
  /// Null entries included.
  [[nodiscard]] const std::vector<Component*>& entries() const { return entries_; }

 private:
  std::size_t kind_;
  std::vector<Component*> entries_;
};

}  // namespace detail
}  // namespace engine
