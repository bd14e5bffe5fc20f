// Windows virtual-key codes of the raw keys, for the commands that report
// keys that way (the PowerMode2003 input and the interpreter's key query).
#pragma once

#include <cstdint>

#include "runtime/input/input_keys.hpp"

namespace corvalen::runtime {

// 0 for a key without a code and for every key above "MOUSE_XBUTTON2".
std::uint8_t raw_key_to_virtual_key(RawKey key);
// The inverse for codes 1..163 (16, 17 and 18 give "SHIFT", "CTRL" and
// "ALT"); NONE for every other code.
RawKey virtual_key_to_raw_key(std::uint8_t code);

}  // namespace corvalen::runtime
