/*
 * Maps object ids to live pointers through one process-wide slot table. Each Object takes a slot
 * on construction and gives it back on ReleaseHandle or destruction. An id resolves only while its
 * generation matches the slot's.
 */
#include "platform/core/handle.hpp"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct HandleTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: index 0 is null
  std::vector<std::uint32_t> freeSlots;
};

HandleTable& Table() {
  // Built on first use, hence before the first Object finishes construction, so it also outlives
  // objects with static storage.
  static HandleTable table;
  return table;
}

std::uint64_t nextInstanceId = 1;

}  // namespace

namespace detail {

HandleId RegisterHandle(Object* object) {
  HandleTable& table = Table();
  std::uint32_t index;
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  table.slots[index].object = object;
  return {index, table.slots[index].generation};
}

void ReleaseHandle(HandleId id) {
  HandleTable& table = Table();
  if (id.IsNull() || id.index >= table.slots.size()) return;
  Slot& slot = table.slots[id.index];
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  // Outdates the ids handed out so far: after {1, 1} is released, slot 1 is reused as {1, 2} and
  // the old id resolves to null.
  ++slot.generation;
  table.freeSlots.push_back(id.index);
}

Object* ResolveHandle(HandleId id) {
  const HandleTable& table = Table();
  if (id.IsNull() || id.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace detail

Object::Object() : handle_(detail::RegisterHandle(this)), instanceId_(nextInstanceId++) {}

Object::~Object() { ReleaseHandle(); }

Engine& Object::engine() const {
  ENGINE_ASSERT(engine_, "the object has not joined a scene yet");
  return *engine_;
}

void Object::ReleaseHandle() {
  detail::ReleaseHandle(handle_);
  // A null handle makes destroyed() true and turns the destructor's second release into a no-op.
  handle_ = {};
}

}  // namespace engine
