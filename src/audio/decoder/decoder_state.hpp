// The state block every decoder embeds, with the volume, pan and fade laws
// that act on it. Gains are derived: every change of volume or pan
// recomputes both of them. Out-of-range values are clamped, never refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "audio/decoder/decoder.hpp"

namespace corvalen::audio {

struct DecoderState {
  std::string error_text;  // the last failure
  std::string_view type_name;  // static text set by the factory ("wav", "midi", ...)
  float gain_left = 100.0f;
  float gain_right = 100.0f;
  std::int64_t fade_remaining = 0;  // microseconds; 0 = no fade
  std::int32_t loop_count = 0;
  std::int32_t pan = 50;  // 0 left .. 100 right
  float volume = 100.0f;  // 0..100
  std::int32_t fade_target = 0;  // 0..100
  float fade_step = 0.0f;  // volume change per microsecond
  bool looping = false;
  bool paused = false;

  Gains gains() const { return {gain_left, gain_right}; }

  // Ends a running fade.
  void set_volume(std::int32_t volume);
  // Any volume in 0..100 (clamped), for decoders that fade by their own
  // steps; the state's fade is left alone.
  void set_level(float volume);
  // A running fade goes on.
  void set_pan(std::int32_t pan);
  // ms <= 0 sets the target at once, as set_volume does.
  void set_fade(std::int32_t target_volume, std::int32_t ms);
  void update(std::int64_t elapsed_us);
  // loop_count + 1, saturating.
  void count_loop();
};

// 100 x 10^((1 - volume / 100) x -1.75) in single precision; exactly 0 for
// volume <= 0.
float volume_gain(float volume);

}  // namespace corvalen::audio
