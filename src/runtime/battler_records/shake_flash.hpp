// The shake and flash of one frame, shared by the screen, the actors and
// the enemies in battle: each owner keeps its own fields and calls these
// once per frame.
#pragma once

#include <cstdint>

namespace corvalen::runtime {

// The horizontal offset a shake shows with `frames` (above 0) left: the
// amplitude 2 x strength + 1 swung by a sine of the frame phase, moved at
// most amplitude x speed / 8 + 1 pixels from `previous`. Computed in 64 bits
// with saturating conversions, so any strength or speed is safe.
std::int32_t shake_offset(std::int32_t previous, std::int32_t frames, std::int32_t strength,
                          std::int32_t speed);

// One frame of a shake: while frames are left, one less; when the last one
// runs out the offset returns to 0, otherwise it follows `shake_offset`.
void update_shake(std::int32_t& offset, std::int32_t& frames, std::int32_t strength,
                  std::int32_t speed);

// One frame of a flash: while the level is above 0 it loses level / frames
// and one frame goes; when no frame is left, level and frames are 0.
void update_flash(double& level, std::int32_t& frames);

// The shake-and-flash step of a battler's per-frame effects: the shake of
// `update_shake`, then the flash of `update_flash`.
void update_shake_and_flash(std::int32_t& shake_offset, std::int32_t& shake_frames,
                            std::int32_t shake_strength, std::int32_t shake_speed,
                            double& flash_level, std::int32_t& flash_frames);

}  // namespace corvalen::runtime
