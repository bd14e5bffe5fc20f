// The view that follows the player and the pan the screen-pan commands
// start. Positions are in 1/16 pixel, 256 a cell.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "lcf/arith.hpp"
#include "runtime/config.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

namespace {

std::int64_t sign(std::int64_t value) { return (value > 0) - (value < 0); }

// Division rounding down, whatever the signs.
std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return quotient - ((value % divisor != 0) && ((value < 0) != (divisor < 0)) ? 1 : 0);
}

// One axis of the map as the view sees it.
struct ViewAxis {
  std::int64_t map_size = 0;     // cells x 256
  std::int64_t screen_size = 0;  // 1/16 pixel
  std::int64_t small_map_extra = 0;
  bool loops = false;

  // The display position kept where the view may be: wrapped on a looping
  // map (plus the centring of a small map), else within the map.
  std::int64_t keep(std::int64_t display) const {
    if (loops) return lcf::floor_mod(display, map_size) + small_map_extra;
    return std::max<std::int64_t>(std::min(display, map_size - screen_size), 0);
  }
};

// A map narrower than the screen is centred when the game asks for it:
// whole cells of the free space, half on each side.
std::int64_t small_map_extra(const MapUpdateContext& context, std::int32_t cells, std::int32_t screen_pixels) {
  const std::int64_t map_pixels = static_cast<std::int64_t>(cells) * 16;
  if (!context.small_map() || screen_pixels <= map_pixels) return 0;
  return (screen_pixels - map_pixels) / 32 * 256;
}

ViewAxis horizontal_axis(const GameMap& map, const MapUpdateContext& context) {
  return ViewAxis{static_cast<std::int64_t>(map.loaded_map.width) * 256, map.screen_width_16,
                  small_map_extra(context, map.loaded_map.width, context.screen_width), map.loops_x()};
}

ViewAxis vertical_axis(const GameMap& map, const MapUpdateContext& context) {
  return ViewAxis{static_cast<std::int64_t>(map.loaded_map.height) * 256, map.screen_height_16,
                  small_map_extra(context, map.loaded_map.height, context.screen_height), map.loops_y()};
}

// How far the player is from where the view wants it, within half a map
// either way.
std::int64_t offset_from_view(const ViewAxis& axis, std::int32_t cell, std::int32_t display, std::int32_t pan) {
  const std::int64_t half = axis.map_size / 2;
  const std::int64_t wanted = static_cast<std::int64_t>(display) + pan;
  return lcf::floor_mod(static_cast<std::int64_t>(cell) * 256 + half + axis.small_map_extra - wanted, axis.map_size) -
         half;
}

// The display rounded to whole cells after a jump.
std::int32_t snap_to_cell(const ViewAxis& axis, std::int32_t display) {
  return lcf::saturating_cast<std::int32_t>(axis.keep(floor_div(static_cast<std::int64_t>(display) + 128, 256) * 256));
}

// Whether a step in `direction` moves the player toward the side the
// view is off-centre on (positive: right or down).
bool moves_toward(std::int64_t offset, std::int32_t direction, std::initializer_list<std::int32_t> forward,
                  std::initializer_list<std::int32_t> backward) {
  const auto has = [&](std::initializer_list<std::int32_t> set) {
    return std::find(set.begin(), set.end(), direction) != set.end();
  };
  return (offset > 0 && has(forward)) || (offset < 0 && has(backward));
}

// One axis of a pan step: how far the view moves this frame.
std::int64_t pan_step(std::int64_t remaining, std::int32_t speed, bool maniac, double maniac_speed,
                      double& smooth) {
  if (!maniac) return sign(remaining) * std::min<std::int64_t>(std::abs(remaining), speed);
  const double step = static_cast<double>(sign(remaining)) *
                      std::min(static_cast<double>(std::abs(remaining)), maniac_speed);
  smooth -= step;
  const double magnitude = std::abs(smooth);
  const bool rounds_up = std::round(magnitude) == std::ceil(magnitude);
  return lcf::saturating_cast<std::int64_t>(rounds_up ? std::floor(step) : std::ceil(step));
}

// A pan step cut so the display stays on a map that does not loop.
std::int64_t cut_to_map(const ViewAxis& axis, std::int32_t display, std::int64_t step) {
  if (axis.loops) return step;
  return axis.keep(display + step) - display;
}

}  // namespace

void GamePlayer::follow_scroll(GameMap& map, std::int32_t step, bool was_jumping, MapUpdateContext& context) {
  const GamePlayer& player = map.player;
  if (player.pan_state == 0 || map.loaded_map.width <= 0 || map.loaded_map.height <= 0) return;
  const ViewAxis horizontal = horizontal_axis(map, context);
  const ViewAxis vertical = vertical_axis(map, context);
  const std::int64_t dx =
      offset_from_view(horizontal, player.position_x, map.map_info.position_x, player.pan_current_x);
  const std::int64_t dy = offset_from_view(vertical, player.position_y, map.map_info.position_y, player.pan_current_y);

  std::int64_t scroll_x = 0;
  std::int64_t scroll_y = 0;
  if (was_jumping) {
    scroll_x = std::abs(static_cast<std::int64_t>(player.position_x) - player.begin_jump_x) * step * sign(dx);
    scroll_y = std::abs(static_cast<std::int64_t>(player.position_y) - player.begin_jump_y) * step * sign(dy);
  } else {
    if (moves_toward(dx, player.direction, {1, 4, 5}, {3, 6, 7})) scroll_x = step * sign(dx);
    if (moves_toward(dy, player.direction, {2, 5, 6}, {0, 4, 7})) scroll_y = step * sign(dy);
  }
  if (scroll_x != 0 || scroll_y != 0) {
    map.scroll_by(lcf::saturating_cast<std::int32_t>(scroll_x), lcf::saturating_cast<std::int32_t>(scroll_y),
                  context.screen, context.pictures, context.small_map(), context.screen_width,
                  context.screen_height, context.engine_flags);
  }
  if (was_jumping && !player.jumping) {
    map.map_info.position_x = snap_to_cell(horizontal, map.map_info.position_x);
    map.map_info.position_y = snap_to_cell(vertical, map.map_info.position_y);
  }
}

void GamePlayer::update_pan(GameMap& map, MapUpdateContext& context) {
  GamePlayer& player = map.player;
  if (player.pan_current_x == player.pan_finish_x && player.pan_current_y == player.pan_finish_y) return;
  const bool maniac = context.game_config.maniac.value > 0;
  const std::int64_t remaining_x = static_cast<std::int64_t>(player.pan_current_x) - player.pan_finish_x;
  const std::int64_t remaining_y = static_cast<std::int64_t>(player.pan_current_y) - player.pan_finish_y;
  std::int64_t step_x =
      pan_step(remaining_x, player.pan_speed, maniac, player.maniac_horizontal_pan_speed, player.pan_smooth_x);
  std::int64_t step_y =
      pan_step(remaining_y, player.pan_speed, maniac, player.maniac_vertical_pan_speed, player.pan_smooth_y);
  step_x = cut_to_map(horizontal_axis(map, context), map.map_info.position_x, step_x);
  step_y = cut_to_map(vertical_axis(map, context), map.map_info.position_y, step_y);
  if (step_x == 0 && step_y == 0) return;
  const auto taken_x = lcf::saturating_cast<std::int32_t>(step_x);
  const auto taken_y = lcf::saturating_cast<std::int32_t>(step_y);
  map.scroll_by(taken_x, taken_y, context.screen, context.pictures, context.small_map(), context.screen_width,
                context.screen_height, context.engine_flags);
  player.pan_current_x = lcf::saturating_sub(player.pan_current_x, taken_x);
  player.pan_current_y = lcf::saturating_sub(player.pan_current_y, taken_y);
}

}  // namespace corvalen::runtime
