#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

/// A long-running operation that a routine can wait for (scene loads).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  /// 0..1; 1 once done.
  [[nodiscard]] virtual float progress() const = 0;
  [[nodiscard]] virtual bool isDone() const = 0;
};

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, RealtimeSeconds, EndOfFrame, Condition, Operation };

/// What a suspended routine waits for.
struct Wait {
  WaitKind kind = WaitKind::None;
  double until = 0.0;  // Seconds / RealtimeSeconds: the clock value to reach
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> operation;
};

struct RoutineState;
class RoutineScheduler;

struct RoutinePromise;

}  // namespace detail

/// The return type of a routine: a C++20 coroutine that `co_await`s one of
/// the waits below. Start it with Component::StartCoroutine.
class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine();

  /// Hands the frame over (to the scheduler).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {

struct RoutinePromise {
  RoutineState* state = nullptr;  // set once the scheduler owns the frame
  Wait wait;

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
};

/// An awaiter that records a wait in the promise and suspends.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

}  // namespace detail

/// Resumes after `seconds` of scaled game time (never while the time scale is 0).
detail::WaitAwaiter WaitForSeconds(float seconds);
/// Resumes after `seconds` of unscaled time.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
/// Resumes in the next frame, after Update.
detail::WaitAwaiter NextFrame();
/// Resumes at the end of this frame, after rendering.
detail::WaitAwaiter WaitForEndOfFrame();
/// Resumes, after Update, in the first frame where `condition` is true.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
/// Resumes, after Update, in the first frame where the operation is done.
detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation);

/// Names a started routine, for StopCoroutine. Stale handles are harmless.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
