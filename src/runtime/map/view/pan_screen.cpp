/*
 * Turns a pan request into the pan offsets to end at and a speed for each axis, both stored on the
 * player's record. The view does not move here: GamePlayer::update_pan later steps the current pan
 * toward the finish and scrolls the map with it. A pan offset is the player's distance from the
 * screen corner, so a larger requested x gives a smaller pan.
 */
#include "runtime/map/view/pan_screen.hpp"

#include <algorithm>
#include <cmath>

#include "lcf/arith.hpp"

namespace corvalen::runtime {

namespace {

constexpr std::int64_t kCell = 256;
constexpr std::int64_t kPixel = 16;

// Where the player is drawn along one axis, in 1/16 pixel: the cell,
// less the part of the step or the jump still to go.
std::int64_t real_position(std::int32_t cell, std::int32_t jump_start, std::int32_t remaining, bool jumping,
                           std::int32_t step_sign) {
  const std::int64_t base = static_cast<std::int64_t>(cell) * kCell;
  // The jump is interpolated from its start: cell 10, start 7 and 128 remaining give 2560 - 3 *
  // 128 = 2176, which is cell 8.5.
  if (jumping) {
    return lcf::saturating_add(
        base, lcf::saturating_mul(static_cast<std::int64_t>(jump_start) - cell, static_cast<std::int64_t>(remaining)));
  }
  // The cell is already the one being entered, so the rest of the step is taken back: moving right
  // into cell 10 with 64 left gives 2496.
  if (remaining > 0) return base - static_cast<std::int64_t>(step_sign) * remaining;
  return base;
}

// The sign of a direction's horizontal and vertical part.
std::int32_t horizontal_sign(std::int32_t direction) {
  if (direction == 1 || direction == 4 || direction == 5) return 1;
  if (direction == 3 || direction == 6 || direction == 7) return -1;
  return 0;
}

std::int32_t vertical_sign(std::int32_t direction) {
  if (direction == 2 || direction == 5 || direction == 6) return 1;
  if (direction == 0 || direction == 4 || direction == 7) return -1;
  return 0;
}

std::int32_t relative_target(std::int32_t finish, std::int32_t value, std::int32_t screen_size, bool centre) {
  if (!centre) return lcf::saturating_cast<std::int32_t>(finish - kPixel * value);
  const float half = std::ceil(static_cast<float>(screen_size) / 2.0f);
  // Only half the distance from the middle counts: x 200 on a 320-pixel screen gives (200 - 160) *
  // 8 = 320 units, or 20 pixels.
  const double shift = (static_cast<double>(value) - half) * 16 * 0.5;
  return lcf::saturating_cast<std::int32_t>(finish - lcf::saturating_cast<std::int64_t>(shift));
}

std::int32_t absolute_target(std::int64_t real, std::int32_t value, std::int32_t screen_size, bool centre) {
  std::int64_t target = real - kPixel * value;
  if (centre) {
    // Half the screen is rounded up to whole cells and one cell is dropped: 240 pixels give 8
    // cells, so 1792 units are added.
    const float half_cells = std::ceil(static_cast<float>(screen_size) / 16.0f / 2.0f);
    target += lcf::saturating_cast<std::int64_t>(half_cells) * kCell - kCell;
  }
  return lcf::saturating_cast<std::int32_t>(target);
}

double pan_speed(std::int32_t target, double position, const PanTarget& request) {
  const double distance = std::abs(static_cast<double>(target) - position);
  if (request.time == 0) return distance;
  // A negative time counts as one frame: the speed must not turn negative
  // or divide by zero.
  if (request.per_frame) return distance / std::max(static_cast<double>(request.time) + 1, 1.0);
  // Here the time sets the pace whatever the distance: 2000 gives 32 units, or 2 pixels, a frame.
  return std::max(16 * static_cast<double>(request.time) * 0.001, 1.0);
}

}  // namespace

void pan_screen(GamePlayer& player, const PanTarget& request, std::int32_t screen_width, std::int32_t screen_height,
                bool maniac) {
  if (!maniac) return;
  // Must come before the pan_speed calls, which measure the distance from these values. It also
  // drops any fraction left by an earlier pan.
  player.pan_smooth_x = player.pan_current_x;
  player.pan_smooth_y = player.pan_current_y;
  std::int32_t target_x = 0;
  std::int32_t target_y = 0;
  if (request.relative) {
    // Reads the old finish, so a relative request adds to the earlier target even if that pan has
    // not arrived yet.
    target_x = relative_target(player.pan_finish_x, request.x, screen_width, request.centre);
    target_y = relative_target(player.pan_finish_y, request.y, screen_height, request.centre);
  } else {
    const std::int64_t real_x = real_position(player.position_x, player.begin_jump_x, player.remaining_step,
                                              player.jumping, horizontal_sign(player.direction));
    const std::int64_t real_y = real_position(player.position_y, player.begin_jump_y, player.remaining_step,
                                              player.jumping, vertical_sign(player.direction));
    target_x = absolute_target(real_x, request.x, screen_width, request.centre);
    target_y = absolute_target(real_y, request.y, screen_height, request.centre);
  }
  player.maniac_horizontal_pan_speed = pan_speed(target_x, player.pan_smooth_x, request);
  player.maniac_vertical_pan_speed = pan_speed(target_y, player.pan_smooth_y, request);
  player.pan_finish_x = target_x;
  player.pan_finish_y = target_y;
}

}  // namespace corvalen::runtime
