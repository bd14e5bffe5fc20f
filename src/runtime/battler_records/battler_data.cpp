/*
 * Advances a battler's shake and flash in place by one frame and steps its frame counter, which
 * wraps round at the 32-bit limit.
 */
#include "runtime/battler_records/battler_data.hpp"

#include "lcf/arith.hpp"
#include "runtime/battler_records/shake_flash.hpp"

namespace corvalen::runtime {

void update_battler_effects(BattlerData& data) {
  update_shake_and_flash(data.shake_offset, data.shake_time, data.shake_strength, data.shake_speed,
                         data.flash_intensity, data.flash_time);
  data.frame_counter = lcf::wrapping_add<std::int32_t>(data.frame_counter, 1);
}

}  // namespace corvalen::runtime
