// The game options the Maniac patch's SetGameOption command changes. The
// message window reads the two flags (1: fast forward, 4: the left mouse
// button confirms); the values are only kept for the patch's commands.
#pragma once

#include <cstdint>

namespace corvalen::runtime {

struct ManiacGameOptions {
  bool fps_flag = false;
  bool option1 = false;
  bool option4 = false;
  std::int32_t option5 = 0;
  std::int32_t option7_first = 0;
  std::int32_t option7_second = 0;

  friend bool operator==(const ManiacGameOptions&, const ManiacGameOptions&) = default;
};

}  // namespace corvalen::runtime
