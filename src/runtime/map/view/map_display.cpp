#include <algorithm>
#include <cstdint>

#include "lcf/arith.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/view/panorama_wrap.hpp"

namespace corvalen::runtime {

namespace {

// Display units (1/16 pixel) in a cell.
constexpr std::int64_t kCellUnits = 256;

struct Axis {
  // The player's cell and the pan's offset of it from the screen corner.
  std::int32_t position;
  std::int32_t pan;
  std::int32_t cells;
  bool loops;
  std::int32_t screen_px;
  std::int32_t screen_16;
};

// The screen corner that shows the player where the pan says. Cells come
// from a save and map sizes from a file, so the arithmetic runs in 64 bits
// and the result saturates.
std::int32_t display_position(const Axis& axis, bool small_map) {
  std::int64_t value = static_cast<std::int64_t>(axis.position) * kCellUnits - axis.pan;
  const std::int64_t span = static_cast<std::int64_t>(axis.cells) * kCellUnits;
  if (axis.loops && axis.cells > 0) {
    value = lcf::floor_mod(value, span);
    const std::int64_t map_px = static_cast<std::int64_t>(axis.cells) * 16;
    // A looping map narrower than the screen is centred when asked to be.
    if (small_map && axis.screen_px > map_px) value += (axis.screen_px - map_px) / 32 * kCellUnits;
  } else {
    value = std::max<std::int64_t>(std::min(value, span - axis.screen_16), 0);
  }
  return lcf::saturating_cast<std::int32_t>(value);
}

}  // namespace

void GameMap::center_display_on_player(bool small_map, std::int32_t screen_width, std::int32_t screen_height,
                                       std::int32_t engine_flags) {
  map_info.position_x = display_position(
      Axis{player.position_x, player.pan_current_x, loaded_map.width, loops_x(), screen_width, screen_width_16},
      small_map);
  if (panorama_width != 0) panorama_offset_x = wrap_panorama_offset(map_info.position_x, 0, panorama_width);
  update_panorama_x(small_map, screen_width, engine_flags);
  map_info.position_y = display_position(
      Axis{player.position_y, player.pan_current_y, loaded_map.height, loops_y(), screen_height, screen_height_16},
      small_map);
  if (panorama_height != 0) panorama_offset_y = wrap_panorama_offset(map_info.position_y, 0, panorama_height);
  update_panorama_y(small_map, screen_height);
}

}  // namespace corvalen::runtime
