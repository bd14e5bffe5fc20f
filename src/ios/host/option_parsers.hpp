// The value parsers of the host's one-at-a-time options and of session
// creation. Each takes the host's text as given (it trims it itself) and
// never fails outward: a text it cannot read gives its "invalid" answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "lcf/limits.hpp"

namespace corvalen::ios {

inline constexpr std::uint8_t kOptionFlagOff = 0;
inline constexpr std::uint8_t kOptionFlagOn = 1;
inline constexpr std::uint8_t kOptionFlagInvalid = 2;

// Trimmed, ASCII letters lowered: "1", "on", "yes", "true" give 1; "0",
// "no", "off", "false" give 0; every other text gives kOptionFlagInvalid.
std::uint8_t parse_option_flag(std::string_view text);

// A volume 0..100 from the trimmed text: a whole number (optional sign,
// fits 64 bits) is taken as its low 32 bits, signed, and clamped; else a
// decimal floating-point number is clamped to 0..100, scaled by 100 when
// it is at most 1 (a fraction of full volume) and rounded, halves away from
// zero. Anything else, infinity and NaN give none.
std::optional<std::int32_t> parse_volume_option(std::string_view text);

// Each side of a screen size the host may ask for: the same range a game's
// own screen size is kept in.
using limits::kMaxScreenSide;
using limits::kMinScreenSide;

struct ScreenSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// A screen size from the trimmed, lowered text: "0", "320x240",
// "original"; "1", "416x240", "widescreen"; "2", "560x240", "ultrawide";
// else WIDTHxHEIGHT split at the first "x", each side trimmed, an optional
// "+" and digits, within 16..4096. None otherwise.
std::optional<ScreenSize> parse_resolution_option(std::string_view text);

// A fast-forward speed 2..10: the trimmed text without its trailing "x"
// and "X" letters, a signed 32-bit whole number, clamped. None when it is
// not such a number.
std::optional<std::int32_t> parse_speed_option(std::string_view text);

// A frame-rate display mode 0..2 from the trimmed, lowered text: "0",
// "1", "2"; "off" and "false" 0; "on" and "true" 1; "overlay" 2. None
// otherwise.
std::optional<std::int32_t> parse_fps_display_option(std::string_view text);

}  // namespace corvalen::ios
