// The number of a loop tag, whatever file format carries it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvalen::audio {

// Leading Unicode white space skipped, an optional "+" or "-", then a run
// of ASCII digits read as a signed 64-bit decimal; whatever follows the
// digits is ignored. No digit, or a value outside the 64-bit range: none.
std::optional<std::int64_t> parse_loop_number(std::string_view text);

}  // namespace corvalen::audio
