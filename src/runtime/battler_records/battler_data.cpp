#include "runtime/battler_records/battler_data.hpp"

#include <algorithm>

#include "lcf/arith.hpp"
#include "runtime/battler_records/shake_flash.hpp"

namespace corvalen::runtime {

void update_battler_effects(BattlerData& data) {
  update_shake_and_flash(data.shake_offset, data.shake_time, data.shake_strength, data.shake_speed,
                         data.flash_intensity, data.flash_time);
  data.frame_counter = lcf::wrapping_add<std::int32_t>(data.frame_counter, 1);
}

std::int32_t shifted_attribute_rank(const BattlerData& data, std::int32_t attribute_id, std::int32_t rank) {
  const std::vector<std::int8_t>& shifts = data.attribute_shifts;
  std::int32_t shift = 0;
  if (attribute_id >= 1 && static_cast<std::uint64_t>(attribute_id) <= shifts.size()) {
    shift = shifts[static_cast<std::size_t>(attribute_id - 1)];
  }
  return std::clamp(rank + shift, 0, 4);
}

}  // namespace corvalen::runtime
