/*
 * Runs one picture from showing through moving and animating to the end of its sprite sheet.
 * Showing sets current and finish values alike, so the picture stands still; a move changes mainly
 * the finish values and the remaining time, and the per-frame update then carries the current
 * values towards them. Effects and sprite-sheet cells advance in that same update. A move's anchor
 * is resolved at once when the image size is known, and otherwise stays in origin until
 * apply_pending_origin is called with a size present.
 */
#include "runtime/pictures/game_picture.hpp"

#include <cmath>
#include <iterator>

#include "lcf/arith.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/config.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {

namespace {

enum Effect : std::int32_t { kNoEffect = 0, kRotation = 1, kWaver = 2, kFixedAngle = 3 };

// PowerMode2003 hands the angles of pictures 1 to 50 to variables once
// variable 8 reaches this value.
constexpr std::int32_t kPowerModeAngleVariable = 8;
constexpr std::int32_t kPowerModeAngleThreshold = 11;
constexpr std::int32_t kPowerModeAnglePictures = 50;

using Flag = lcf::SavePictureFlag;

void set_flag(lcf::SavePictureFlags& flags, Flag flag, bool on) { flags[static_cast<std::size_t>(flag)] = on; }

// v moved 1/f of the way to its target.
double approach(double current, double target, std::int32_t frames) { return current + (target - current) / frames; }

}  // namespace

GamePicture GamePicture::make(std::int32_t id) {
  GamePicture picture;
  picture.id = id;
  return picture;
}

// Builds a fresh record with the same id and the given counter and compares whole records, so a
// single differing field makes the picture count as used.
bool GamePicture::is_default(const lcf::SavePicture& saved, std::int32_t frames) {
  lcf::SavePicture fresh;
  fresh.id = saved.id;
  fresh.frames = frames;
  return saved == fresh;
}

// Leaves frames and the image size as they were. A sprite sheet therefore goes on from the old
// timer, and its first cell can be shorter than the rest.
void GamePicture::show(const ShowPictureParams& request) {
  name = request.name;
  start_x = current_x = finish_x = request.x;
  start_y = current_y = finish_y = request.y;
  current_magnify = finish_magnify = request.magnify_width;
  maniac_current_magnify_height = maniac_finish_magnify_height = request.magnify_height;
  current_top_trans = finish_top_trans = request.top_trans;
  current_bot_trans = finish_bot_trans = request.bottom_trans;
  current_red = finish_red = request.red;
  current_green = finish_green = request.green;
  current_blue = finish_blue = request.blue;
  current_sat = finish_sat = request.saturation;
  effect_mode = request.effect;
  // The power is dropped without an effect, because update reads a leftover power with no effect
  // as a rotation still winding down.
  finish_effect_power = request.effect == kNoEffect ? 0 : request.effect_power;
  current_effect_power = finish_effect_power;
  // For a fixed angle the power is the angle itself, so the picture stands at it from the start;
  // other effects begin upright.
  current_rotation = request.effect == kFixedAngle ? request.effect_power : 0;
  time_left = 0;
  current_waver = 0;
  spritesheet_cols = request.spritesheet_cols;
  spritesheet_rows = request.spritesheet_rows;
  spritesheet_frame = request.spritesheet_frame;
  spritesheet_speed = request.spritesheet_speed;
  spritesheet_play_once = request.spritesheet_play_once;
  // A picture with both layers 0 would be skipped by update on the map and in battle, so it gets
  // map layer 7. With battle layer 3 and map layer 0 it keeps 0 and runs in battle only.
  map_layer = request.map_layer == 0 && request.battle_layer == 0 ? 7 : request.map_layer;
  battle_layer = request.battle_layer;
  // Bits 2 and 3 are not read. Flags of 49 (bits 0, 4 and 5) give a picture that is erased on map
  // change and affected by tint and flash.
  const auto bit = [&](int n) { return ((request.flags >> n) & 1) != 0; };
  flags = {};
  set_flag(flags, Flag::erase_on_map_change, bit(0));
  set_flag(flags, Flag::erase_on_battle_end, bit(1));
  set_flag(flags, Flag::affected_by_tint, bit(4));
  set_flag(flags, Flag::affected_by_flash, bit(5));
  set_flag(flags, Flag::affected_by_shake, bit(6));
  // Bit 0 is the x flip and bit 1 the y flip, so both together give 3.
  cext_flip = (request.flip_x ? 1 : 0) | (request.flip_y ? 2 : 0);
  cext_blend_mode = request.blend_mode;
  origin = request.origin;
  fixed_to_map = request.fixed_to_map;
  use_transparent_color = request.use_transparent_color;
  cext_type = 0;
  shown = true;
}

void GamePicture::move_to(const MovePictureParams& request, std::int32_t engine_flags) {
  if (!fixed_to_map || has_engine_flags(engine_flags, engine_flags::kUpdatedRelease)) {
    finish_x = request.x;
    finish_y = request.y;
  }
  finish_magnify = request.magnify_width;
  maniac_finish_magnify_height = request.magnify_height;
  finish_top_trans = request.top_trans;
  finish_bot_trans = request.bottom_trans;
  finish_red = request.red;
  finish_green = request.green;
  finish_blue = request.blue;
  finish_sat = request.saturation;
  // A negative duration counts frames and any other counts units of six frames: -10 gives 10
  // frames, 5 gives 30. Saturation keeps extreme durations from overflowing.
  time_left = request.duration < 0 ? lcf::saturating_sub(0, request.duration)
                                   : lcf::saturating_mul(request.duration, 6);

  origin = request.origin;
  // With a known image size the anchor is turned into a centre position here, in the finish values
  // alone, so the picture glides there. Without one, origin stays set for apply_pending_origin.
  if (image_width > 0 && image_height > 0 && origin != 0) {
    const double half_width = image_width / 2.0;
    const double half_height = image_height / 2.0;
    // Direction of the x and y shift per anchor 1 to 8.
    static constexpr std::int8_t kX[] = {1, 1, -1, -1, 0, 0, 1, -1};
    static constexpr std::int8_t kY[] = {1, -1, 1, -1, 1, -1, 0, 0};
    if (origin >= 1 && origin <= 8) {
      // For example anchor 4 (both directions -1) with x 100 and a width of 33 gives 100 - 16.5 =
      // 83.5, floored to 83.
      finish_x = std::floor(finish_x + kX[origin - 1] * half_width);
      finish_y = std::floor(finish_y + kY[origin - 1] * half_height);
    }
    // Cleared even for a value outside 1 to 8, which shifts nothing, so that the anchor is not
    // applied a second time later.
    origin = 0;
  }

  const std::int32_t kind = effect_mode;
  const std::int32_t wanted = request.effect;
  const std::int32_t power = request.effect_power;
  if (kind != kNoEffect) {
    if (wanted == kind) {
      // Only the target changes, so the power glides to it over the move's duration.
      finish_effect_power = power;
    } else if (kind == kRotation && wanted == kNoEffect) {
      // The rotation winds down from its power (see update).
      effect_mode = kNoEffect;
    } else if (kind == kWaver && wanted == kNoEffect) {
      // The mode stays on waver while the power fades to 0; clearing it here would cut the waves
      // off at once.
      finish_effect_power = 0;
    } else {
      // Changing from one effect to another, or leaving a fixed angle, takes hold immediately with
      // no glide in power.
      effect_mode = wanted;
      current_effect_power = finish_effect_power = power;
    }
  } else {
    // Under these rules a picture with no effect and no target power can't gain one by moving, and
    // the return also leaves its flip and blend mode alone. A rotation switched off earlier keeps
    // its target power, so such a picture gets past this test.
    if (finish_effect_power == 0 && has_engine_flags(engine_flags, engine_flags::kRpg2000)) return;
    if (wanted != kNoEffect) {
      effect_mode = wanted;
      current_effect_power = finish_effect_power = power;
    }
  }
  cext_flip = (request.flip_x ? 1 : 0) | (request.flip_y ? 2 : 0);
  cext_blend_mode = request.blend_mode;
}

void GamePicture::update(bool on_battle, bool rules_2003, const GameConfig& config, const GameVariables& variables) {
  if ((on_battle ? battle_layer : map_layer) <= 0) return;
  // Counted before the shown test, so pictures not yet shown keep time too; is_default compares
  // this field with the shared counter.
  if (rules_2003) frames = lcf::wrapping_add(frames, 1);
  if (!shown) return;

  // The count before the decrement is the divisor, which makes the steps equal: from 0 to 30 in 3
  // frames goes 10, 20, 30.
  const std::int32_t f = time_left;
  if (f > 0) time_left = f - 1;
  if (f > 1) {
    current_x = approach(current_x, finish_x, f);
    current_y = approach(current_y, finish_y, f);
    current_magnify = approach(current_magnify, finish_magnify, f);
    maniac_current_magnify_height = approach(maniac_current_magnify_height, maniac_finish_magnify_height, f);
    current_top_trans = approach(current_top_trans, finish_top_trans, f);
    current_bot_trans = approach(current_bot_trans, finish_bot_trans, f);
    current_red = approach(current_red, finish_red, f);
    current_green = approach(current_green, finish_green, f);
    current_blue = approach(current_blue, finish_blue, f);
    current_sat = approach(current_sat, finish_sat, f);
  } else {
    // The last frame assigns the target exactly, without rounding error. With no time left this
    // repeats every frame, so a move of duration 0 lands on the next update.
    current_x = finish_x;
    current_y = finish_y;
    current_magnify = finish_magnify;
    maniac_current_magnify_height = maniac_finish_magnify_height;
    current_top_trans = finish_top_trans;
    current_bot_trans = finish_bot_trans;
    current_red = finish_red;
    current_green = finish_green;
    current_blue = finish_blue;
    current_sat = finish_sat;
  }
  // Keeps the divisor for the effect power at 1 or more once the move is over.
  const std::int32_t d = f >= 1 ? f : 1;

  if (effect_mode == kNoEffect && current_effect_power > 0) {
    // A rotation switched off turns on until it is upright again.
    const std::int32_t step = lcf::saturating_cast<std::int32_t>(current_effect_power);
    if (step > 0) {
      const double turned = current_effect_power + std::fmod(current_rotation, 256.0);
      // A full turn is 256. While the remaining time is longer than a turn takes, the picture
      // keeps spinning; at power 10 that is as long as more than 25 frames are left.
      if (256 / step < time_left) {
        current_rotation = turned;
      } else if (current_rotation > 0) {
        // Passing 256 ends the turn: at power 10, 100 becomes 110, but 250 would become 260 and is
        // set to 0. From then on the test above fails and the picture stays upright.
        current_rotation = turned >= 256 ? 0 : turned;
      }
    }
  } else if (effect_mode >= kRotation && effect_mode <= kFixedAngle) {
    current_effect_power = approach(current_effect_power, finish_effect_power, d);
    if (effect_mode == kFixedAngle) {
      // The gliding power is the angle, so a move to another fixed angle turns the picture
      // gradually.
      current_rotation = current_effect_power;
    } else if (effect_mode == kWaver) {
      current_waver = lcf::wrapping_add(current_waver, 8);
    } else if (config.power_mode_2003.value > 0) {
      // The size test comes first so that variable 8 is read only when it exists.
      if (std::ssize(variables.values()) >= kPowerModeAngleVariable &&
          variables.get(kPowerModeAngleVariable) >= kPowerModeAngleThreshold) {
        if (id >= 1 && id <= kPowerModeAnglePictures) {
          const std::int32_t first = variables.get(kPowerModeAngleVariable);
          // Variable 8 names the variable for picture 1 and the others follow on: with 20 in it,
          // picture 3 takes its angle from variable 22.
          current_rotation = variables.get(lcf::saturating_add(first, id - 1));
        } else {
          current_rotation += current_effect_power;
        }
      } else if (finish_bot_trans < 50) {
        current_rotation += current_effect_power;
      } else {
        // A target bottom transparency of 50 or more reverses the direction of the spin.
        current_rotation -= current_effect_power;
      }
    } else {
      current_rotation += current_effect_power;
    }
  }

  // The timer restarts at 1, not 0, so each full cell lasts exactly spritesheet_speed updates: at
  // speed 4 it runs 2, 3, 4, then 5 switches the cell.
  if (rules_2003 && spritesheet_speed > 0 && frames > spritesheet_speed) {
    frames = 1;
    spritesheet_frame = lcf::wrapping_add(spritesheet_frame, 1);
    // A sheet of 3 columns and 2 rows has cells 0 to 5, so 6 goes back to 0. The 64-bit product
    // can't overflow for large sizes.
    if (spritesheet_frame >= std::int64_t{spritesheet_cols} * spritesheet_rows) {
      spritesheet_frame = 0;
      if (spritesheet_play_once && !name.empty()) {
        // A sheet played once ends by losing its name and window link; shown stays set, so moves
        // and effects go on being updated.
        name.clear();
        cext_type = 0;
      }
    }
  }
}

void GamePicture::apply_pending_origin() {
  // The anchor stays pending until both sizes are positive, so calling this early or repeatedly
  // does no harm.
  if (origin == 0 || image_width <= 0 || image_height <= 0) return;
  const double half_w = image_width / 2.0;
  const double half_h = image_height / 2.0;
  // Left anchors move right, right anchors left; top anchors move down,
  // bottom anchors up.
  double dx = 0.0;
  double dy = 0.0;
  switch (origin) {
    case 1: dx = half_w; dy = half_h; break;
    case 2: dx = half_w; dy = -half_h; break;
    case 3: dx = -half_w; dy = half_h; break;
    case 4: dx = -half_w; dy = -half_h; break;
    case 5: dy = half_h; break;
    case 6: dy = -half_h; break;
    case 7: dx = half_w; break;
    case 8: dx = -half_w; break;
    default: break;
  }
  // Floor rounds down for negative positions too: -10.5 becomes -11.
  const double x = std::floor(current_x + dx);
  const double y = std::floor(current_y + dy);
  current_x = start_x = finish_x = x;
  current_y = start_y = finish_y = y;
  origin = 0;
}

}  // namespace corvalen::runtime
