/*
 * Moves a shake offset along a sine and fades a flash evenly to 0, one frame per call. The
 * functions keep nothing between calls: offset, level and frames left live with the caller and are
 * changed through references.
 */
#include "runtime/battler_records/shake_flash.hpp"

#include <cmath>
#include <numbers>

#include "lcf/arith.hpp"

namespace corvalen::runtime {

namespace {

// (a x b) remainder 256 with the sign of the product, without forming the
// product (it can pass 64 bits).
std::int64_t product_remainder_256(std::int64_t a, std::int64_t b) {
  // Reducing each factor first keeps the product below 256 * 256.
  const std::int64_t magnitude = ((a < 0 ? -a : a) % 256) * ((b < 0 ? -b : b) % 256) % 256;
  return (a < 0) != (b < 0) ? -magnitude : magnitude;
}

}  // namespace

std::int32_t shake_offset(std::int32_t previous, std::int32_t frames, std::int32_t strength,
                          std::int32_t speed) {
  // Every 64-bit term below stays far inside its range for 32-bit inputs.
  const std::int64_t amplitude = 2 * std::int64_t{strength} + 1;
  const std::int64_t step = amplitude * speed / 8 + 1;
  // A phase of 256 is one full turn of the sine below, so dropping multiples of 256 leaves the
  // swing unchanged.
  const std::int64_t phase = product_remainder_256(frames, 4 * std::int64_t{speed} + 8);
  const double swing =
      static_cast<double>(amplitude) * std::sin(-std::numbers::pi * static_cast<double>(phase) / 128);
  const std::int64_t wanted = lcf::saturating_cast<std::int64_t>(swing);
  // With strength 4 and speed 4 the amplitude is 9 and the step 9 * 4 / 8 + 1 = 5, so from 0 the
  // offset can reach -5 to 5.
  const std::int64_t lowest = previous - step;
  const std::int64_t highest = previous + step;
  const std::int64_t moved = wanted < lowest ? lowest : (wanted > highest ? highest : wanted);
  return lcf::saturating_cast<std::int32_t>(moved);
}

void update_shake(std::int32_t& offset, std::int32_t& frames, std::int32_t strength,
                  std::int32_t speed) {
  if (frames <= 0) return;
  --frames;
  offset = frames == 0 ? 0 : shake_offset(offset, frames, strength, speed);
}

void update_flash(double& level, std::int32_t& frames) {
  if (!(level > 0)) return;
  // Must come before the division by frames below.
  if (frames <= 0) {
    level = 0;
    frames = 0;
    return;
  }
  // The fade is linear: a level of 30 with 3 frames left goes to 20, 10 and 0.
  level -= level / frames;
  --frames;
  if (frames == 0) level = 0;
}

void update_shake_and_flash(std::int32_t& shake_offset, std::int32_t& shake_frames,
                            std::int32_t shake_strength, std::int32_t shake_speed,
                            double& flash_level, std::int32_t& flash_frames) {
  update_shake(shake_offset, shake_frames, shake_strength, shake_speed);
  update_flash(flash_level, flash_frames);
}

}  // namespace corvalen::runtime
