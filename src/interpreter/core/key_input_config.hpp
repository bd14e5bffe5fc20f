// The running key-input wait of KeyInputProc: which keys count, where the
// key code and the waiting time go.
#pragma once

#include <array>
#include <cstdint>

namespace corvalen::interpreter {

class RuntimeBridge;

struct KeyInputConfig {
  // Receives the key code.
  std::int32_t variable = 0;
  // Receives the waiting time in tenths of a second when timed.
  std::int32_t time_variable = 0;
  std::int32_t frame_counter = 0;
  // 14 bits: see kKeyInputKeys.
  std::uint16_t key_mask = 0;
  bool wait = false;
  bool timed = false;

  friend bool operator==(const KeyInputConfig&, const KeyInputConfig&) = default;
};

// One accepted key: the mask bit, the button (kind and sub-index of the
// bridge's button queries) and the code stored for it.
struct KeyInputKey {
  std::uint16_t bit;
  std::uint8_t kind;
  std::uint8_t sub_index;
  std::int32_t code;
};

// In the order they are tested; the first key found wins.
inline constexpr std::array<KeyInputKey, 27> kKeyInputKeys = {{
    {0x1000, 12, 0, 1001},  // SCROLL_DOWN
    {0x2000, 13, 0, 1004},  // SCROLL_UP
    {0x0800, 11, 0, 1007},  // MOUSE_MIDDLE
    {0x0400, 10, 0, 1006},  // MOUSE_RIGHT
    {0x0200, 9, 0, 1005},   // MOUSE_LEFT
    {0x0100, 8, 4, 24},     // PERIOD
    {0x0100, 8, 3, 23},     // DIVIDE
    {0x0100, 8, 2, 22},     // MULTIPLY
    {0x0100, 8, 1, 21},     // MINUS
    {0x0100, 8, 0, 20},     // PLUS
    {0x0080, 7, 9, 19},     // N9 .. N0
    {0x0080, 7, 8, 18},
    {0x0080, 7, 7, 17},
    {0x0080, 7, 6, 16},
    {0x0080, 7, 5, 15},
    {0x0080, 7, 4, 14},
    {0x0080, 7, 3, 13},
    {0x0080, 7, 2, 12},
    {0x0080, 7, 1, 11},
    {0x0080, 7, 0, 10},
    {0x0040, 6, 0, 7},  // SHIFT
    {0x0020, 5, 0, 6},  // CANCEL
    {0x0010, 4, 0, 5},  // DECISION
    {0x0008, 3, 0, 4},  // UP
    {0x0004, 2, 0, 3},  // RIGHT
    {0x0002, 1, 0, 2},  // LEFT
    {0x0001, 0, 0, 1},  // DOWN
}};

// The code of the first key of the mask that is reported triggered (with
// `held`: held); 0 for none.
std::int32_t poll_key_input(std::uint16_t key_mask, RuntimeBridge& bridge, bool held = false);

}  // namespace corvalen::interpreter
