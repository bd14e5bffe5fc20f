/*
 * Scans the key table in its order and returns the code of the first key that is both in the mask
 * and down.
 */
#include "interpreter/core/key_input_config.hpp"

#include "interpreter/bridge/runtime_bridge.hpp"

namespace corvalen::interpreter {

std::int32_t poll_key_input(std::uint16_t key_mask, RuntimeBridge &bridge,
                            bool held) {
  for (const auto &key : kKeyInputKeys) {
    // Keys can share a bit: 0x0080 admits all ten number keys.
    if ((key_mask & key.bit) == 0)
      continue;
    const bool down = held ? bridge.is_button_held(key.kind, key.sub_index)
                           : bridge.button_state(key.kind, key.sub_index);
    if (down)
      return key.code;
  }
  return 0;
}

} // namespace corvalen::interpreter
