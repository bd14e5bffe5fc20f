// The date and time values of the event commands, from the wall clock in
// seconds since 1970 (UTC, no time zone). A clock that cannot be read, or
// reads before 1970, gives 700101 and 0.
#pragma once

#include <cstdint>
#include <optional>

namespace corvalen::interpreter {

// (year mod 100) * 10000 + month * 100 + day.
std::int32_t date_yymmdd(std::optional<std::int64_t> now);
// hours * 10000 + minutes * 100 + seconds.
std::int32_t time_hhmmss(std::optional<std::int64_t> now);

// The same fields of any second since 1970, before it included, in the
// proleptic Gregorian calendar.
std::int32_t calendar_yymmdd(std::int64_t seconds);
std::int32_t calendar_hhmmss(std::int64_t seconds);

}  // namespace corvalen::interpreter
