/*
 * Turns a count of seconds into decimal-packed date and time numbers. The count is split into a
 * day and a second within it; the day becomes a calendar date, the second the time. The functions
 * taking an optional clock replace a missing or negative one before that split.
 */
#include "interpreter/commands/values/clock_values.hpp"

#include <cstdint>
#include <optional>

namespace corvalen::interpreter {

namespace {

// Days since 1970-01-01 to the civil (proleptic Gregorian) date, counted
// in 400-year eras from 1 March 0000.
struct CivilDate {
  std::int64_t year;
  std::int32_t month;
  std::int32_t day;
};
CivilDate civil_from_days(std::int64_t days) {
  days += 719468;
  // Division truncates towards zero, so a negative day is shifted down first to make the era round
  // down: day -1 falls in era -1, not 0.
  const auto era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = days - era * 146097;
  const auto yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const auto doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const auto mp = (5 * doy + 2) / 153;
  const auto day = static_cast<std::int32_t>(doy - (153 * mp + 2) / 5 + 1);
  // Months count from March, so January and February close the counted year: 1970-01-01 has era 4,
  // yoe 369 and mp 10, giving month 1 and year 369 + 1600 + 1.
  const auto month = static_cast<std::int32_t>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

constexpr std::int64_t kSecondsPerDay = 86400;

// The day of a second and the second within that day (0 .. 86399).
struct DaySecond {
  std::int64_t day;
  std::int64_t second;
};
DaySecond split_day(std::int64_t seconds) {
  auto day = seconds / kSecondsPerDay;
  auto second = seconds % kSecondsPerDay;
  // Second -1 divides to day 0, remainder -1; the step back makes it day -1, second 86399.
  if (second < 0) {
    --day;
    second += kSecondsPerDay;
  }
  return {day, second};
}

}  // namespace

std::int32_t calendar_yymmdd(std::int64_t seconds) {
  const auto date = civil_from_days(split_day(seconds).day);
  const auto year = static_cast<std::int32_t>((date.year % 100 + 100) % 100);
  return year * 10000 + date.month * 100 + date.day;
}

std::int32_t calendar_hhmmss(std::int64_t seconds) {
  const auto second = static_cast<std::int32_t>(split_day(seconds).second);
  return second / 3600 * 10000 + second / 60 % 60 * 100 + second % 60;
}

std::int32_t date_yymmdd(std::optional<std::int64_t> now) {
  return !now || *now < 0 ? 700101 : calendar_yymmdd(*now);
}

std::int32_t time_hhmmss(std::optional<std::int64_t> now) { return !now || *now < 0 ? 0 : calendar_hhmmss(*now); }

}  // namespace corvalen::interpreter
