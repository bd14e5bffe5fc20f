/*
 * Keeps volume, pan and the two gains in step while a fade runs. The setters and update() clamp
 * their value first and then recompute both gains from the stored volume and pan. A fade is stored
 * as a target, a remaining time and a step, and moves only when update() is called.
 */
#include "audio/decoder/decoder_state.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvalen::audio {
namespace {

// Each 10 steps of pan away from the centre attenuate the far channel by
// this factor.
constexpr float kPanStepFactor = 0.5012f;

}  // namespace

// Volume 50 gives 100 x 10^-0.875, about 13.3. The curve itself would still give about 1.78 at
// volume 0, so silence needs its own case.
float volume_gain(float volume) {
  if (volume <= 0.0f) return 0.0f;
  return 100.0f * std::pow(10.0f, (1.0f - volume / 100.0f) * -1.75f);
}

namespace {

// Only the far channel is attenuated: pan 70 scales the left by 0.5012 squared, about a quarter,
// and pan 50 leaves both full.
void recompute_gains(DecoderState& state) {
  const float full = volume_gain(state.volume);
  const std::int32_t pan = std::clamp(state.pan, 0, 100);
  state.gain_left = full;
  state.gain_right = full;
  if (pan > 50)
    state.gain_left = full * std::pow(kPanStepFactor, static_cast<float>(pan - 50) / 10.0f);
  else
    state.gain_right = full * std::pow(kPanStepFactor, static_cast<float>(50 - pan) / 10.0f);
}

float clamp_volume(std::int32_t volume) { return static_cast<float>(std::clamp(volume, 0, 100)); }

}  // namespace

void DecoderState::set_volume(std::int32_t new_volume) {
  // Without this the next update() would carry on the old fade over the new volume.
  fade_remaining = 0;
  volume = clamp_volume(new_volume);
  recompute_gains(*this);
}

void DecoderState::set_level(float new_volume) {
  volume = std::clamp(new_volume, 0.0f, 100.0f);
  recompute_gains(*this);
}

void DecoderState::set_pan(std::int32_t new_pan) {
  pan = std::clamp(new_pan, 0, 100);
  recompute_gains(*this);
}

void DecoderState::set_fade(std::int32_t target_volume, std::int32_t ms) {
  if (ms <= 0) {
    set_volume(target_volume);
    return;
  }
  fade_target = std::clamp(target_volume, 0, 100);
  // Widened before the multiplication, since more than 2147483 ms would overflow 32 bits. From
  // volume 100 to 0 in 500 ms the step is -0.0002 per microsecond.
  fade_remaining = static_cast<std::int64_t>(ms) * 1000;
  fade_step = (static_cast<float>(fade_target) - volume) / static_cast<float>(fade_remaining);
}

void DecoderState::update(std::int64_t elapsed_us) {
  if (fade_remaining <= 0 || elapsed_us <= 0) return;
  if (elapsed_us < fade_remaining) {
    fade_remaining -= elapsed_us;
    volume += static_cast<float>(elapsed_us) * fade_step;
  } else {
    fade_remaining = 0;
    // Sets the target itself, so rounding in the summed steps does not remain.
    volume = static_cast<float>(fade_target);
  }
  volume = std::clamp(volume, 0.0f, 100.0f);
  recompute_gains(*this);
}

void DecoderState::count_loop() {
  if (loop_count < std::numeric_limits<std::int32_t>::max()) ++loop_count;
}

}  // namespace corvalen::audio
