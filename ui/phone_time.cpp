/*
 * Turns a local time into the phone's two texts. Update asks for the time once and uses it for
 * both, so clock and date agree even around midnight.
 */
#include "ui/phone_time.hpp"

#include <fmt/format.h>

#include "platform/ui/graphic.hpp"

namespace Korvane::UI {

std::string PhoneTime::TimeText(const std::tm& time) {
  return fmt::format("{} : {}", time.tm_hour, time.tm_min);
}

std::string PhoneTime::DateText(const std::tm& time) {
  // tm_mon counts from 0 and tm_year from 1900, so 11 and 126 give 12 and 2026.
  return fmt::format("{}/{}/{} 12:00:00 AM", time.tm_mon + 1, time.tm_mday, time.tm_year + 1900);
}

std::tm PhoneTime::MachineLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void PhoneTime::Update() {
  const std::tm now = localTime();
  if (timeTXT) timeTXT->SetText(TimeText(now));
  if (dateTXT) dateTXT->SetText(DateText(now));
}

}  // namespace Korvane::UI
