/*
 * Turns one event's operation into a new gauge value, clamped at the end.
 */
#include "runtime/battle/atb_gauge.hpp"

#include <algorithm>

#include "lcf/arith.hpp"

namespace corvalen::runtime {

std::int32_t changed_atb_gauge(std::int32_t gauge, std::int32_t op, std::int32_t value, bool percent) {
  // One percent is 3000 units, so 50 percent becomes 150000, whichever op follows.
  if (percent) value = lcf::wrapping_mul(value, kAtbGaugeFull / 100);
  switch (op) {
    case 0: gauge = value; break;
    case 1: gauge = lcf::saturating_add(gauge, value); break;
    case 2: gauge = lcf::saturating_sub(gauge, value); break;
    default: break;
  }
  return std::clamp(gauge, 0, kAtbGaugeFull);
}

}  // namespace corvalen::runtime
