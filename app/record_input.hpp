#pragma once

#include <map>
#include <vector>

#include "app/drive_record.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"

namespace busdrive {

/// Records what the window's front end fed the input, frame by frame, as the
/// events that feed the same picture again: mouse moves, key and mouse-button
/// presses and releases, wheel turns, touches and typed text. It reads the
/// input's picture at the start of each frame, once the input has taken in
/// what was fed (so it is made after the input). Analog axes set by a game
/// controller are not among them, nor the device's tilt, which the game's
/// own key controls set.
class InputTap : public engine::EngineSystem {
 public:
  InputTap();
  /// Where the events go; none stops recording.
  void RecordInto(std::vector<DriveEvent>* events) { events_ = events; }
  void BeginFrame() override;

 private:
  void Add(std::uint32_t frame, DriveEventKind kind, int code = 0,
           engine::Vector2 point = engine::Vector2(0.0f), std::string text = {});
  void Presses(std::uint32_t frame, int code, bool down, bool up, bool held, DriveEventKind press,
               DriveEventKind release);

  std::vector<DriveEvent>* events_ = nullptr;
  engine::Vector2 mouse_{0.0f};
  std::map<int, engine::Vector2> fingers_;
};

}  // namespace busdrive
