/*
 * Gives PhoneTime fixed times through `localTime` and compares the clock and date texts after one
 * frame, so the results do not depend on the machine's clock.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/ui/graphic.hpp"
#include "tests/support/test_world.hpp"
#include "ui/phone_time.hpp"

namespace {

using Korvane::UI::PhoneTime;

std::tm At(int year, int month, int day, int hour, int minute) {
  std::tm time{};
  // std::tm counts years from 1900 and months from 0: December 2026 is stored as 126 and 11.
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  return time;
}

struct ClockCase {
  std::tm time;
  const char* clock;
  const char* date;
};

class PhoneTimeTest : public testing_support::TestWorld,
                      public ::testing::WithParamInterface<ClockCase> {};

TEST_P(PhoneTimeTest, WritesHourAndMinuteWithoutLeadingZerosAndTheDateAtMidnight) {
  auto& phone = Create("Phone").AddComponent<PhoneTime>();
  phone.timeTXT = &Create("Time").AddComponent<engine::Text>();
  phone.dateTXT = &Create("Date").AddComponent<engine::Text>();
  // The lambda below keeps its own copy, set before the frame in which the texts are written.
  const std::tm now = GetParam().time;
  phone.localTime = [now] { return now; };
  Step();
  EXPECT_EQ(phone.timeTXT->text(), GetParam().clock);
  EXPECT_EQ(phone.dateTXT->text(), GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(
    Times, PhoneTimeTest,
    ::testing::Values(ClockCase{At(2026, 12, 24, 21, 15), "21 : 15", "12/24/2026 12:00:00 AM"},
                      ClockCase{At(2027, 3, 5, 9, 5), "9 : 5", "3/5/2027 12:00:00 AM"},
                      ClockCase{At(2027, 1, 1, 0, 0), "0 : 0", "1/1/2027 12:00:00 AM"}),
    [](const auto& info) {
      // GoogleTest needs unique names of letters and digits, hence "At21h15" rather than "21 :
      // 15".
      return "At" + std::to_string(info.param.time.tm_hour) + "h" +
             std::to_string(info.param.time.tm_min);
    });

}  // namespace
