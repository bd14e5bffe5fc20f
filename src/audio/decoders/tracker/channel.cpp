/*
 * Plays one tracker channel: its effects and envelope move once a tick, and its sample is
 * resampled into a shared stereo mix. All state between calls lives in TrackerChannel. prepare_mix
 * turns pitch, volume, envelope and pan into a step and two gains, which mix_frames then reads, so
 * it has to run first.
 */
#include "audio/decoders/tracker/channel.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvalen::audio {
namespace {

constexpr double kSlideStep = 0.004;  // octaves a slide unit moves per tick
constexpr double kMaxFrequency = 192000.0;
constexpr double kMinFrequency = 20.0;

// Each unit of pitch slides multiplies the frequency by 2^(units x 0.004).
double slid(double frequency, int units) { return frequency * std::exp2(units * kSlideStep); }

// A point outside the envelope counts as position 0, so a loop whose end point is missing comes
// out empty and is ignored.
std::uint16_t point_position(const TrackerInstrument& instrument, std::size_t point) {
  return point < instrument.envelope.size() ? instrument.envelope[point].position : 0;
}

}  // namespace

void run_tick_effects(TrackerChannel& channel) {
  const int parameter = channel.parameter;
  switch (channel.effect) {
    // Parameter 12 takes 440 Hz to about 455 Hz, as 2^0.048 is about 1.034.
    case 1: channel.frequency = std::min(slid(channel.frequency, parameter), kMaxFrequency); break;
    case 2: channel.frequency = std::max(slid(channel.frequency, -parameter), kMinFrequency); break;
    case 3: {
      // A speed of 0 still moves by one unit. The slide stops exactly on the target from either
      // side instead of swinging around it.
      const int speed = std::max<int>(channel.portamento_speed, 1);
      if (channel.frequency < channel.target_frequency)
        channel.frequency = std::min(slid(channel.frequency, speed), channel.target_frequency);
      else if (channel.frequency > channel.target_frequency)
        channel.frequency = std::max(slid(channel.frequency, -speed), channel.target_frequency);
      break;
    }
    // Wraps at 256, a whole number of the 64-position waves used in prepare_mix, so the wave does
    // not jump.
    case 4: channel.vibrato_position = static_cast<std::uint8_t>(channel.vibrato_position + channel.vibrato_speed); break;
    case 10: {
      // A parameter of 0 falls back on the channel's stored slide. The high four bits win: 0x42
      // raises the volume by 4/64, while 0x02 lowers it by 2/64.
      const int slide = parameter != 0 ? parameter : channel.volume_slide;
      if (slide > 15)
        channel.volume = std::min(channel.volume + static_cast<float>(slide >> 4) / 64.0f, 1.0f);
      else if ((slide & 15) != 0)
        channel.volume = std::max(channel.volume - static_cast<float>(slide & 15) / 64.0f, 0.0f);
      break;
    }
    default: break;
  }
}

void advance_envelope(TrackerChannel& channel, const TrackerInstrument& instrument) {
  if (instrument.envelope_on) {
    const std::uint16_t position = channel.envelope_position;
    // Stops at the largest position instead of wrapping round to the envelope's start.
    const std::uint16_t next = position == UINT16_MAX ? position : static_cast<std::uint16_t>(position + 1);
    const std::uint16_t loop_start = point_position(instrument, instrument.loop_start_point);
    const std::uint16_t loop_end = point_position(instrument, instrument.loop_end_point);
    // Tested before the sustain point and without regard to release, so a released note keeps
    // looping. With a loop over 10..20, position 19 is followed by 10.
    if (instrument.loop && loop_start < loop_end && next >= loop_end) {
      channel.envelope_position = loop_start;
    } else if (!channel.released && instrument.sustain && instrument.sustain_point < instrument.envelope.size()) {
      // Holds at the sustain point until the note is released.
      channel.envelope_position = std::min(next, instrument.envelope[instrument.sustain_point].position);
    } else {
      channel.envelope_position = next;
    }
  }
  if (channel.released && instrument.fade_out != 0) {
    // A fade_out of 1024 takes 1/32 a tick, so a full note is silent after 32 ticks and the
    // channel stops.
    channel.fade_volume = std::max(channel.fade_volume - static_cast<float>(instrument.fade_out) / 32768.0f, 0.0f);
    if (channel.fade_volume == 0.0f) channel.active = false;
  }
}

// Interpolates linearly between points, which must be in order of position, and holds the outer
// values beyond both ends. Points (0, 1.0) and (10, 0.5) give 0.8 at position 4.
float envelope_value(const TrackerInstrument& instrument, std::uint16_t position) {
  const auto& points = instrument.envelope;
  if (!instrument.envelope_on || points.empty()) return 1.0f;
  if (position < points.front().position) return points.front().value;
  std::size_t k = 0;
  while (k + 1 < points.size() && points[k + 1].position <= position) ++k;
  if (k + 1 == points.size()) return points[k].value;
  // points[k] lies at or before the position and points[k + 1] after it,
  // so the span is never 0.
  const EnvelopePoint& a = points[k];
  const EnvelopePoint& b = points[k + 1];
  const float t = static_cast<float>(position - a.position) / static_cast<float>(b.position - a.position);
  return a.value + (b.value - a.value) * t;
}

void prepare_mix(TrackerChannel& channel, const TrackerSong& song, std::uint32_t rate, std::uint8_t tick,
                 float gain) {
  // Cleared first, so an early return leaves no step or gain from an earlier tick.
  channel.step = 0.0;
  channel.gain_left = channel.gain_right = 0.0f;
  if (!channel.active || !channel.sample || *channel.sample >= song.samples.size()) return;
  // Vibrato and arpeggio bend this copy; applied to the channel itself they would add up from call
  // to call.
  double frequency = channel.frequency;
  if (channel.effect == 4 && channel.vibrato_depth != 0) {
    const double wave = std::sin(2.0 * std::numbers::pi * channel.vibrato_position / 64.0);
    // Depth is in 1/32 semitones: 16 swings half a semitone either way, with the upper peak at
    // position 16.
    frequency *= std::exp2(wave * channel.vibrato_depth / 32.0 / 12.0);
  }
  if (channel.effect == 0 && channel.parameter != 0) {
    const int phase = tick % 3;
    // Parameter 0x47 cycles through 0, 4 and 7 semitones on ticks 0, 1 and 2.
    const int semitones = phase == 0 ? 0 : phase == 1 ? channel.parameter >> 4 : channel.parameter & 15;
    frequency *= std::exp2(semitones / 12.0);
  }
  // Sample frames to move per output frame: 24000 Hz at a rate of 48000 is 0.5.
  channel.step = frequency / std::max<std::uint32_t>(rate, 1);
  float envelope = 1.0f;
  if (channel.instrument && *channel.instrument < song.instruments.size())
    envelope = envelope_value(song.instruments[*channel.instrument], channel.envelope_position);
  const float pan = std::clamp(channel.pan, 0.0f, 1.0f);
  const float level = channel.volume * envelope * channel.fade_volume * gain;
  // Square roots keep the summed power equal across the pan: the centre gives each side about
  // 0.707 of the level.
  channel.gain_left = level * std::sqrt(1.0f - pan);
  channel.gain_right = level * std::sqrt(pan);
}

// Adds to the mix rather than overwriting it, so channels can share one buffer. Each output frame
// blends the two sample frames around a fractional position, then moves that by the step; a loop
// that is not Forward runs back and forth.
void mix_frames(TrackerChannel& channel, const TrackerSample& sample, std::span<float> mix) {
  const float* data = sample.data.data();
  const std::size_t size = sample.data.size();
  const double length = static_cast<double>(size);
  const std::uint64_t loop_end = std::min<std::uint64_t>(size, sample.loop_end);
  const bool looped = sample.loop != TrackerLoop::None && sample.loop_start < loop_end;
  const bool forward = looped && sample.loop == TrackerLoop::Forward;
  const auto loop_start = static_cast<double>(sample.loop_start);
  const auto end = static_cast<double>(loop_end);
  const double step = channel.step;
  const float gain_left = channel.gain_left;
  const float gain_right = channel.gain_right;
  double position = channel.position;
  bool backward = channel.backward;
  for (std::size_t at = 0; at + 1 < mix.size(); at += 2) {
    // Also catches a NaN position.
    if (!(position < length)) {
      channel.active = false;
      break;
    }
    const double clamped = std::max(position, 0.0);
    const auto i = static_cast<std::size_t>(clamped);
    // The next frame stays inside the data whatever the loop points say.
    std::size_t next = i + 1;
    // Past the last frame a forward loop blends towards its start; otherwise the last frame is
    // blended with itself.
    if (next >= size) next = forward ? sample.loop_start : i;
    const float fraction = static_cast<float>(clamped - static_cast<double>(i));
    const float value = data[i] + (data[next] - data[i]) * fraction;
    mix[at] += value * gain_left;
    mix[at + 1] += value * gain_right;

    if (backward) {
      position -= step;
      if (position <= loop_start) {
        position = loop_start;
        backward = false;
      }
      continue;
    }
    position += step;
    if (looped && position >= end) {
      if (forward) {
        // Keeps the overshoot, so the pitch stays true: in a loop over 100..200, position 203.5
        // becomes 103.5. The remainder also covers a step longer than the loop.
        position = loop_start + std::fmod(position - end, end - loop_start);
      } else {
        // Turns round on the loop's last frame and drops the overshoot.
        position = end - 1.0;
        backward = true;
      }
    } else if (position >= length) {
      channel.active = false;
      break;
    }
  }
  // Written back so that the next call goes on at the same fraction and in the same direction.
  channel.position = position;
  channel.backward = backward;
}

}  // namespace corvalen::audio
