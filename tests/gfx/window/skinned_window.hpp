// A window record of the tests: placed and sized, with the built-in System
// graphic and every other field as a window is made.
#pragma once

#include <cstdint>

#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/window/window_skin.hpp"

namespace corvalen::gfx::test_window {

inline WindowSkin skinned_window(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  WindowSkin w;
  w.x = x;
  w.y = y;
  w.width = width;
  w.height = height;
  w.system_graphic = builtin_system_graphic();
  return w;
}

}  // namespace corvalen::gfx::test_window
