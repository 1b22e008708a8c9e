#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventSlots {
  virtual ~EventSlots() = default;
  virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

/// Keeps a subscription alive; disconnects when it goes out of scope, so an
/// event never reaches a destroyed listener. Move-only.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::EventSlots> slots, std::uint64_t id)
      : slots_(std::move(slots)), id_(id) {}
  Connection(Connection&& other) noexcept
      : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      slots_ = std::move(other.slots_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto slots = slots_.lock(); slots && id_ != 0) slots->Remove(id_);
    slots_.reset();
    id_ = 0;
  }
  [[nodiscard]] bool connected() const { return id_ != 0 && !slots_.expired(); }

 private:
  std::weak_ptr<detail::EventSlots> slots_;
  std::uint64_t id_ = 0;
};

/// A multicast event. Listeners run in subscription order; a listener added
/// while the event is raised waits for the next raise, one removed while it
/// is raised is not called any more, and an event destroyed while it is raised
/// calls no further listener. Raising with no listener is a no-op.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : slots_(std::make_shared<Slots>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    // A raise still running holds the slots: let it call nobody else.
    for (auto& entry : slots_->entries) entry->id = 0;
  }

  Connection Subscribe(Handler handler) {
    const std::uint64_t id = ++slots_->nextId;
    slots_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler)}));
    return Connection(slots_, id);
  }

  void Invoke(Args... args) const {
    // Holding the slots keeps them alive even if the event's owner dies mid-raise.
    std::shared_ptr<Slots> slots = slots_;
    ++slots->raising;
    const std::size_t count = slots->entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Entries live on the heap and are only erased once no raise runs, so a
      // listener that subscribes (growing the list) keeps its own storage.
      Entry& entry = *slots->entries[i];
      if (entry.id != 0) entry.handler(args...);
    }
    if (--slots->raising == 0) slots->Compact();
  }
  void operator()(Args... args) const { Invoke(args...); }

  [[nodiscard]] std::size_t listenerCount() const {
    std::size_t count = 0;
    for (const auto& entry : slots_->entries) count += entry->id != 0 ? 1 : 0;
    return count;
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
  };
  struct Slots : detail::EventSlots {
    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t nextId = 0;
    int raising = 0;
    void Remove(std::uint64_t id) override {
      for (auto& entry : entries) {
        if (entry->id == id) entry->id = 0;
      }
      if (raising == 0) Compact();
    }
    void Compact() {
      // Dropping a listener may disconnect another (its capture owned the
      // connection): take the dead out first, destroy them once the list is whole.
      std::vector<std::unique_ptr<Entry>> dead;
      std::size_t kept = 0;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->id == 0) {
          dead.push_back(std::move(entries[i]));
        } else {
          if (kept != i) entries[kept] = std::move(entries[i]);
          ++kept;
        }
      }
      entries.resize(kept);
    }
  };
  std::shared_ptr<Slots> slots_;
};

}  // namespace engine
