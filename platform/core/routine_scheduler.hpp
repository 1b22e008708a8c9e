#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/routine.hpp"

namespace engine::detail {

struct RoutineState {
  std::uint64_t id = 0;
  Routine::Handle frame;
  Component* owner = nullptr;
  std::uint64_t suspendedFrame = 0;
  std::uint64_t suspendedPass = 0;
  bool running = false;
  bool stopped = false;
};

/// Owns every running routine's frame and resumes it when its wait is over.
/// A frame is destroyed only when it is not running: a routine that stops
/// itself finishes its current step first and never resumes.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine up to its first wait; `frame` is the current frame number.
  RoutineHandle Start(Component& owner, Routine routine, std::uint64_t frame);
  void Stop(Component& owner, RoutineHandle handle);
  void StopAll(Component& owner);

  /// Resumes routines waiting for the next frame, seconds, a condition or an operation.
  void ResumeFrameWaits(std::uint64_t frame, double time, double realtime);
  /// Resumes routines waiting for the end of the frame.
  void ResumeEndOfFrameWaits();

  /// Routines started and not yet ended.
  [[nodiscard]] std::size_t count() const { return byId_.size(); }

 private:
  void Resume(RoutineState& state, std::uint64_t frame);
  void Finish(RoutineState& state);
  void Compact();

  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::unordered_map<std::uint64_t, RoutineState*> byId_;
  std::uint64_t nextId_ = 1;
  std::uint64_t pass_ = 1;
  std::uint64_t currentFrame_ = 0;
  int resuming_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine::detail
