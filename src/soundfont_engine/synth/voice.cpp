/*
 * Renders one voice: it steps through the sample with linear interpolation, filters the result,
 * and adds it to a stereo block. Modulation moves in blocks of up to 64 frames: each block takes
 * pitch, cutoff and gain from the current envelope and LFO levels, then advances those for the
 * next. Envelopes are a chain of phases driven by next_segment, which advance calls when a phase
 * runs out and release calls to jump ahead. The position, filter memory and envelope state stay in
 * the voice between calls, so successive blocks join up.
 */
#include "soundfont_engine/synth/voice.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvalen::soundfont_engine {
namespace {

constexpr std::int32_t kBlockFrames = 64;
// Exponent reached over a full decay or release: e^-9.226 is about 0.0001, a fall of some 80 dB.
constexpr float kExpDecay = -9.226f;

// Two doubles the compiler keeps in one vector register; its operations
// are the per-element IEEE ones.
using Pair = double __attribute__((vector_size(16)));

// Truncated toward zero, saturated, NaN to 0.
std::int32_t to_frames(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// -100 dB and below is complete silence, matching the floor that the channel gain uses.
float db_to_gain(float db) { return db > -100 ? std::pow(10.0f, db / 20) : 0.0f; }

}  // namespace

void pan_factors(float pan, float& left, float& right) {
  if (pan <= -0.5f) {
    left = 1;
    right = 0;
  } else if (pan >= 0.5f) {
    left = 0;
    right = 1;
  } else {
    // The squares of both sides add up to 1, so the power stays constant across the pan; the
    // centre gives about 0.707 each. The limits above keep the roots from going negative.
    left = std::sqrt(0.5f - pan);
    right = std::sqrt(0.5f + pan);
  }
}

// Here `segment` names the phase just finished. Phases without any frames fall through to the
// next, so a zero delay and attack lead straight to the hold.
void SfeEnvelope::next_segment(float rate) {
  exponential = false;
  switch (segment) {
    case kSegNone:
      frames_left = to_frames(params.delay * rate);
      if (frames_left > 0) {
        segment = kSegDelay;
        level = 0;
        slope = 0;
        return;
      }
      [[fallthrough]];
    case kSegDelay:
      // The modulation attack shortens with velocity: the factor is 1 at velocity 1 and 18 / 144 =
      // 0.125 at 127.
      frames_left = amplitude ? to_frames(params.attack * rate)
                              : to_frames(params.attack * ((145.0f - velocity) / 144.0f) * rate);
      if (frames_left > 0) {
        segment = kSegAttack;
        level = 0;
        slope = 1.0f / static_cast<float>(frames_left);
        return;
      }
      [[fallthrough]];
    case kSegAttack:
      frames_left = to_frames(params.hold * rate);
      if (frames_left > 0) {
        segment = kSegHold;
        level = 1;
        slope = 0;
        return;
      }
      [[fallthrough]];
    case kSegHold:
      frames_left = to_frames(params.decay * rate);
      if (frames_left > 0) {
        segment = kSegDecay;
        level = 1;
        const float per_frame = kExpDecay / static_cast<float>(frames_left);
        if (amplitude) {
          exponential = true;
          slope = std::exp(per_frame);
          // The decay time describes the fall of the full 80 dB, so the phase ends early, on
          // reaching the sustain level. With 1 s at 44100 Hz and sustain 0.5 that takes about 3313
          // frames. Sustain 0 keeps the full length, as its logarithm is infinite.
          if (params.sustain > 0) frames_left = to_frames(std::log(params.sustain) / per_frame);
        } else {
          slope = -1.0f / static_cast<float>(frames_left);
          // The linear slope is likewise set for a fall to 0, so sustain 0.25 uses three quarters
          // of the time.
          frames_left = to_frames(params.decay * (1 - params.sustain) * rate);
        }
        return;
      }
      [[fallthrough]];
    case kSegDecay:
      segment = kSegSustain;
      level = params.sustain;
      slope = 0;
      // Long enough to last until release() in practice, about 13.5 hours at 44100 Hz.
      frames_left = std::numeric_limits<std::int32_t>::max();
      return;
    case kSegSustain:
      segment = kSegRelease;
      // At least one frame, because the slopes below divide by it. The level is kept, so the fade
      // starts wherever the envelope stood.
      frames_left = std::max(1, to_frames((params.release > 0 ? params.release : 0.01f) * rate));
      if (amplitude) {
        exponential = true;
        slope = std::exp(kExpDecay / static_cast<float>(frames_left));
      } else {
        slope = -level / static_cast<float>(frames_left);
      }
      return;
    default:
      segment = kSegDone;
      level = 0;
      slope = 0;
      frames_left = 134217727;
      return;
  }
}

void SfeEnvelope::release(float rate) {
  // Posing as a finished sustain makes next_segment enter the release from whatever phase was
  // running.
  segment = kSegSustain;
  next_segment(rate);
}

// Jumps over all the frames in one step. An attack of 100 frames in blocks of 64 overshoots to
// 1.28, and the next phase then sets its own level.
void SfeEnvelope::advance(std::int32_t frames, float rate) {
  if (slope != 0) level = exponential ? level * std::pow(slope, static_cast<float>(frames)) : level + slope * frames;
  frames_left -= frames;
  if (frames_left <= 0) next_segment(rate);
}

void SfeLfo::advance(std::int32_t frames) {
  if (delay_frames > frames) {
    delay_frames -= frames;
    return;
  }
  level += step * static_cast<float>(frames);
  // Reflects the overshoot at either end: 1.2 becomes 0.8 and the direction turns.
  if (level > 1) {
    level = 2 - level;
    step = -step;
  } else if (level < -1) {
    level = -2 - level;
    step = -step;
  }
}

// Coefficients of a second-order low-pass, with f as a fraction of the sample rate. The tangent
// grows without bound towards 0.5, so callers test f < 0.499. For f = 0.25 and inverse_q 1, k is
// 1, a0 and b2 are 1/3, a1 is 2/3 and b1 is 0.
void SfeFilter::set_cutoff(double f) {
  const double k = std::tan(std::numbers::pi * f);
  const double kk = k * k;
  const double n = 1 / (1 + k * inverse_q + kk);
  a0 = kk * n;
  a1 = 2 * a0;
  b1 = 2 * (kk - 1) * n;
  b2 = (1 - k * inverse_q + kk) * n;
}

void SfeVoice::release(float rate, bool quick) {
  if (quick) {
    // Zero selects the 0.01 s fall-back in next_segment, so this must precede the release calls.
    amp_env.params.release = 0;
    mod_env.params.release = 0;
  }
  amp_env.release(rate);
  mod_env.release(rate);
  // Equal bounds end the loop, and the sample plays on to its end.
  if (region->loop_mode == kLoopUntilRelease) loop_end = loop_start;
}

void SfeVoice::render(std::span<float> out, const std::int16_t* samples, float rate) {
  const SfeRegion& r = *region;
  const bool use_mod_env = r.mod_env_to_pitch != 0 || r.mod_env_to_cutoff != 0;
  const bool use_mod_lfo =
      mod_lfo.step != 0 && (r.mod_lfo_to_pitch != 0 || r.mod_lfo_to_cutoff != 0 || r.mod_lfo_to_volume != 0);
  const bool use_vib_lfo = vib_lfo.step != 0 && r.vib_lfo_to_pitch != 0;
  const bool dynamic_cutoff = r.mod_lfo_to_cutoff != 0 || r.mod_env_to_cutoff != 0;
  const bool dynamic_pitch = r.mod_env_to_pitch != 0 || r.mod_lfo_to_pitch != 0 || r.vib_lfo_to_pitch != 0;
  const bool dynamic_gain = r.mod_lfo_to_volume != 0;
  double step = std::exp2(pitch_input / 1200) * pitch_output_factor;
  float gain = db_to_gain(note_gain);
  const bool loops = loop_start < loop_end;
  const auto frames = static_cast<std::int32_t>(out.size() / 2);

  for (std::int32_t block = 0; block < frames; block += kBlockFrames) {
    const std::int32_t count = std::min(kBlockFrames, frames - block);
    if (dynamic_cutoff) {
      const double cutoff = r.filter_cutoff + mod_lfo.level * r.mod_lfo_to_cutoff + mod_env.level * r.mod_env_to_cutoff;
      filter.active = false;
      if (cutoff <= 13500) {
        const double f = std::exp2(cutoff / 1200) * 8.176 / rate;
        filter.active = f < 0.499;
        if (filter.active) filter.set_cutoff(f);
      }
    }
    if (dynamic_pitch) {
      const double cents = pitch_input + mod_env.level * r.mod_env_to_pitch + mod_lfo.level * r.mod_lfo_to_pitch +
                           vib_lfo.level * r.vib_lfo_to_pitch;
      step = std::exp2(cents / 1200) * pitch_output_factor;
    }
    if (dynamic_gain) gain = db_to_gain(note_gain + mod_lfo.level * (static_cast<float>(r.mod_lfo_to_volume) * 0.1f));
    // Read before the envelope advances, so the block uses the level at its start.
    const float amplitude = amp_env.level * gain;
    amp_env.advance(count, rate);
    if (use_mod_env) mod_env.advance(count, rate);
    if (use_mod_lfo) mod_lfo.advance(count);
    if (use_vib_lfo) vib_lfo.advance(count);
    // Huge tunings or root keys give no playable step.
    if (!std::isfinite(step) || !std::isfinite(source_position)) {
      playing_preset = -1;
      return;
    }

    // Two passes over the block: the sample's interpolated values, which
    // frames compute independently, then the filter, whose frames each wait
    // for the one before, with the mix. They work on copies of the voice's
    // state, so that the output stores cannot make the compiler reload or
    // store it every frame.
    const std::uint32_t first = loop_start, last = loop_end;
    // The loop end is inclusive: with 100..199 the length is 100 and a position of 200.5 wraps to
    // 100.5.
    const double wrap_at = last + 1.0, loop_length = last - first + 1.0;
    double values[kBlockFrames];
    double position = source_position;
    std::int32_t played = 0;
    for (; played < count && position < r.end; ++played) {
      const auto at = static_cast<std::uint32_t>(position);
      // Past the loop's last frame the interpolation runs towards its first. Without a loop,
      // `next` can reach r.end, so that frame must be readable too.
      const std::uint32_t next = loops && at >= last ? first : at + 1;
      const double fraction = position - at;
      // Both frames in one division: the divider is the pass's bottleneck.
      const Pair pair = Pair{static_cast<double>(samples[at]), static_cast<double>(samples[next])} / 32767.0;
      const double a = pair[0];
      const double b = pair[1];
      values[played] = a + (b - a) * fraction;
      position += step;
      if (loops && position >= wrap_at) position -= loop_length;
    }
    SfeFilter f = filter;
    float* o = out.data() + std::size_t(block) * 2;
    const float left = pan_left, right = pan_right;
    for (std::int32_t i = 0; i < played; ++i) {
      const double value = f.active ? f.process(values[i]) : values[i];
      const auto v = static_cast<float>(value) * amplitude;
      o[2 * i] += v * left;
      o[2 * i + 1] += v * right;
    }
    filter.z1 = f.z1;
    filter.z2 = f.z2;
    source_position = position;
    // Frees the voice once the sample has run out or the envelope is done, after its last frames
    // are mixed.
    if (!(source_position < r.end) || amp_env.segment == kSegDone) {
      playing_preset = -1;
      return;
    }
  }
}

}  // namespace corvalen::soundfont_engine
