/*
 * Lets a list lose entries while it is being walked. Removal nulls the slot the component
 * remembers, without a search, and Compact later closes the gaps.
 */
#include "platform/core/component_list.hpp"

#include <algorithm>

#include "platform/core/component.hpp"

namespace engine::detail {

void ComponentList::Add(Component& component) {
  component.listSlots_[kind_] = entries_.size();
  entries_.push_back(&component);
}

void ComponentList::Remove(Component& component) {
  const std::size_t slot = component.listSlots_[kind_];
  if (slot < entries_.size() && entries_[slot] == &component) entries_[slot] = nullptr;
}

void ComponentList::Compact() {
  const auto firstGap = std::find(entries_.begin(), entries_.end(), nullptr);
  if (firstGap == entries_.end()) return;
  const auto from = static_cast<std::size_t>(firstGap - entries_.begin());
  entries_.erase(std::remove(firstGap, entries_.end(), nullptr), entries_.end());
  // Entries before the first gap have not moved. With [a, null, b] only b is renumbered, from 2 to
  // 1.
  for (std::size_t i = from; i < entries_.size(); ++i) entries_[i]->listSlots_[kind_] = i;
}

}  // namespace engine::detail
