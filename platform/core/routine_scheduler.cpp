/*
 * Owns the frames of started routines and resumes them when their waits are met. Start runs a
 * routine at once up to its first wait; after that ResumeFrameWaits serves timed, conditional,
 * operation and next-frame waits, and ResumeEndOfFrameWaits the end-of-frame ones. Stopping and
 * completion both go through Finish, which unlinks the routine and frees its frame, while Compact
 * later drops the emptied entry. ResumeFrameWaits also sets the frame number that the end-of-frame
 * pass stamps on routines, so it has to run first in a frame.
 */
#include "platform/core/routine_scheduler.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/time.hpp"

namespace engine::detail {

RoutineScheduler::~RoutineScheduler() {
  for (auto& state : routines_) {
    if (state && state->frame) state->frame.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::uint64_t frame) {
  auto state = std::make_unique<RoutineState>();
  state->id = nextId_++;
  state->frame = routine.Release();
  state->owner = &owner;
  state->frame.promise().state = state.get();
  RoutineState& started = *state;
  // Registered everywhere before the first resume, because the body may stop itself or its owner's
  // routines, or finish, before reaching a wait.
  routines_.push_back(std::move(state));
  byId_[started.id] = &started;
  owner.routines_.push_back(&started);
  const RoutineHandle handle{started.id};
  currentFrame_ = std::max(currentFrame_, frame);
  Resume(started, frame);
  return handle;
}

void RoutineScheduler::Stop(Component& owner, RoutineHandle handle) {
  auto found = byId_.find(handle.id);
  if (found == byId_.end() || found->second->owner != &owner) return;
  Finish(*found->second);
}

void RoutineScheduler::StopAll(Component& owner) {
  // Finish() edits the owner's list; work on a copy.
  const std::vector<RoutineState*> owned = owner.routines_;
  for (RoutineState* state : owned) Finish(*state);
}

void RoutineScheduler::Resume(RoutineState& state, std::uint64_t frame) {
  state.frame.promise().wait = {};
  state.running = true;
  ++resuming_;
  state.frame.resume();
  --resuming_;
  state.running = false;
  state.suspendedFrame = frame;
  state.suspendedPass = pass_;
  if (state.stopped || state.frame.done()) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
  if (state.owner) {
    std::erase(state.owner->routines_, &state);
    state.owner = nullptr;
  }
  state.stopped = true;
  byId_.erase(state.id);
  // A running frame is freed once it reaches its next wait (Resume calls back).
  if (state.running) return;
  if (state.frame) {
    state.frame.destroy();
    state.frame = {};
  }
  needsCompact_ = true;
}

void RoutineScheduler::ResumeFrameWaits(std::uint64_t frame, double time, double realtime) {
  currentFrame_ = frame;
  ++pass_;
  // Routines started during this pass wait for a later frame: iterate the
  // entries present when the pass began.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read by index each time, as a resumed routine may start others and make the vector
    // reallocate; the states themselves stay put on the heap.
    RoutineState* state = routines_[i].get();
    if (!state->frame || state->stopped || state->running) continue;
    // A routine suspended in frame 10 is passed over in frame 10 and first considered in frame 11,
    // even if its wait is already met.
    if (state->suspendedFrame >= frame) continue;
    const Wait& wait = state->frame.promise().wait;
    bool ready = false;
    switch (wait.kind) {
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::Seconds:
        // The tolerance lets a clock that lands just short of the deadline count as having reached
        // it, instead of costing another frame.
        ready = time + kClockTolerance >= wait.until;
        break;
      case WaitKind::RealtimeSeconds:
        ready = realtime + kClockTolerance >= wait.until;
        break;
      case WaitKind::Condition:
        ready = !wait.condition || wait.condition();
        break;
      case WaitKind::Operation:
        ready = !wait.operation || wait.operation->isDone();
        break;
      case WaitKind::None:
      case WaitKind::EndOfFrame:
        break;
    }
    if (ready && !state->stopped) Resume(*state, frame);
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  const std::uint64_t passStart = ++pass_;
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState* state = routines_[i].get();
    if (!state->frame || state->stopped || state->running) continue;
    if (state->frame.promise().wait.kind != WaitKind::EndOfFrame) continue;
    if (state->suspendedPass >= passStart) continue;
    Resume(*state, currentFrame_);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  // Erasing while a routine is being resumed would shift the entries under a pass still looping by
  // index, so the flag stays set for a later call.
  if (!needsCompact_ || resuming_ > 0) return;
  needsCompact_ = false;
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& state) {
    return !state->frame && !state->running;
  });
}

}  // namespace engine::detail
