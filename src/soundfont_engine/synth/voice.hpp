// One sounding voice and its parts: two envelopes, two triangle LFOs and a
// resonant low-pass filter, and how a voice renders its region's sample
// into a float block.
#pragma once

#include <cstdint>
#include <span>

#include "soundfont_engine/parse/font_model.hpp"

namespace corvalen::soundfont_engine {

enum SfeSegment : std::uint8_t {
  kSegNone = 0,
  kSegDelay,
  kSegAttack,
  kSegHold,
  kSegDecay,
  kSegSustain,
  kSegRelease,
  kSegDone,
};

struct SfeEnvelope {
  std::uint8_t segment = kSegNone;
  bool exponential = false;
  bool amplitude = false;
  std::uint16_t velocity = 0;
  float level = 0;
  float slope = 0;  // added per frame, or multiplied when exponential
  std::int32_t frames_left = 0;
  SfeEnvelopeParams params;

  // Enters the next segment that applies after the current one.
  void next_segment(float rate);
  // The release segment at once, from the present level.
  void release(float rate);
  void advance(std::int32_t frames, float rate);
};

struct SfeLfo {
  std::int32_t delay_frames = 0;
  float level = 0;
  float step = 0;

  void advance(std::int32_t frames);
};

struct SfeFilter {
  double inverse_q = 0;
  double a0 = 0, a1 = 0, b1 = 0, b2 = 0;
  double z1 = 0, z2 = 0;
  bool active = false;

  // `f` the cut-off over the output rate.
  void set_cutoff(double f);
  double process(double x) {
    const double y = x * a0 + z1;
    z1 = x * a1 + z2 - b1 * y;
    z2 = x * a0 - b2 * y;
    return y;
  }
};

struct SfeVoice {
  std::int32_t playing_preset = -1;  // -1 idle
  std::int32_t playing_key = 0;
  std::int32_t playing_channel = 0;
  bool sustained = false;
  const SfeRegion* region = nullptr;
  double pitch_input = 0;  // cents
  double pitch_output_factor = 0;
  double source_position = 0;  // frames
  float note_gain = 0;  // dB
  float pan_left = 0, pan_right = 0;
  std::uint32_t play_index = 0;
  std::uint32_t loop_start = 0, loop_end = 0;
  SfeEnvelope amp_env, mod_env;
  SfeFilter filter;
  SfeLfo mod_lfo, vib_lfo;

  bool idle() const { return playing_preset < 0; }
  bool before_release() const { return amp_env.segment < kSegRelease; }
  // Both envelopes into release (a quick one drops their release times,
  // so they take 0.01 s); loop until release stops looping.
  void release(float rate, bool quick = false);
  // Adds `out.size() / 2` stereo frames; the voice may end (idle).
  void render(std::span<float> out, const std::int16_t* samples, float rate);
};

// The pan factors of a pan -0.5 .. 0.5.
void pan_factors(float pan, float& left, float& right);

}  // namespace corvalen::soundfont_engine
