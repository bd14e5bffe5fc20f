// One voice of the module player: the sample it plays, its pitch as a
// frequency in hertz, volume, pan, envelope and fade, the effect of the
// current row and what the effects remember. The per-tick work (slides,
// envelopes) and the per-frame work (interpolating and stepping through the
// sample, a run of frames at a time) live here; the row sequencing is the decoder's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "audio/decoders/tracker/song.hpp"

namespace corvalen::audio {

struct TrackerChannel {
  std::optional<std::size_t> sample;
  std::optional<std::size_t> instrument;
  double position = 0.0;  // frames into the sample
  double frequency = 0.0;  // Hz
  double target_frequency = 0.0;  // where a tone portamento slides to
  float volume = 1.0f;  // 0..1
  float pan = 0.5f;  // 0 left .. 1 right
  float fade_volume = 1.0f;
  std::uint16_t envelope_position = 0;  // ticks
  bool active = false;
  bool released = false;  // a note off was seen
  bool backward = false;  // a ping-pong loop runs backwards
  std::uint8_t note = 0;
  std::uint8_t effect = 0;
  std::uint8_t parameter = 0;
  std::uint8_t portamento_speed = 0;
  std::uint8_t vibrato_position = 0;
  std::uint8_t vibrato_speed = 0;
  std::uint8_t vibrato_depth = 0;
  std::uint8_t volume_slide = 0;

  // What a frame of the current tick needs, set by prepare_mix: the sample
  // frames a frame moves on and the gain of each side.
  double step = 0.0;
  float gain_left = 0.0f;
  float gain_right = 0.0f;
};

// The slides of ticks 1 and later of a row, by the channel's effect.
void run_tick_effects(TrackerChannel& channel);

// Envelope position and fade-out, once a tick, for an active channel
// playing `instrument`.
void advance_envelope(TrackerChannel& channel, const TrackerInstrument& instrument);

// The envelope's value at `position`: 1 without an applying envelope, else
// the points interpolated, held flat before the first and after the last;
// of points at one position the later one counts.
float envelope_value(const TrackerInstrument& instrument, std::uint16_t position);

// Sets step and side gains for the frames of one tick: `tick` is the tick
// of the row being played (for arpeggios), `gain` the song's mix gain.
void prepare_mix(TrackerChannel& channel, const TrackerSong& song, std::uint32_t rate, std::uint8_t tick,
                 float gain);

// Adds an active channel to `mix`, interleaved left and right, a frame at a
// time stepping its position through the sample's loop; a channel that runs
// out stops there and adds nothing to the frames after. `sample` has data.
void mix_frames(TrackerChannel& channel, const TrackerSample& sample, std::span<float> mix);

}  // namespace corvalen::audio
