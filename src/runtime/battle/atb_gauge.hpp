// The active-time gauge of a battler: how far it is toward its next turn.
#pragma once

#include <cstdint>

namespace corvalen::runtime {

inline constexpr std::int32_t kAtbGaugeFull = 300000;

// The gauge after an event sets (op 0), adds (1) or subtracts (2) `value`;
// any other op keeps it. `percent` counts the value in percent of a full
// gauge (the product wraps at 32 bits). The result stays within 0 and full.
std::int32_t changed_atb_gauge(std::int32_t gauge, std::int32_t op, std::int32_t value, bool percent);

}  // namespace corvalen::runtime
