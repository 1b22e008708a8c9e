#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class Text;
}

namespace Korvane::UI {

/// The phone menu's clock and date, written every frame from the local time.
class PhoneTime : public engine::Component {
 public:
  engine::Ref<engine::Text> timeTXT;
  engine::Ref<engine::Text> dateTXT;
  /// Where the local time comes from; the machine's clock unless set.
  std::function<std::tm()> localTime = MachineLocalTime;

  /// Hour (0-23) and minute without leading zeros: "21 : 15", "9 : 5".
  [[nodiscard]] static std::string TimeText(const std::tm& time);
  /// The day's date at midnight in the general date form: "12/24/2026 12:00:00 AM".
  [[nodiscard]] static std::string DateText(const std::tm& time);
  [[nodiscard]] static std::tm MachineLocalTime();

  void Update() override;
};

}  // namespace Korvane::UI
