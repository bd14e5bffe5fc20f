// One sounding note of the FM synthesiser: four operators, each a sine
// oscillator with its envelope, connected by the patch's algorithm, with
// feedback on operator 1 and three LFOs (amplitude, vibrato, tremolo).
// Operator 1 feeds back the sum of its last two outputs: a strong feedback
// then gives a bright, steady tone where a single output would flip sign
// each sample and hiss at the top of the band. At the strongest setting
// operator 1 still turns into a noise source that reaches the Nyquist
// frequency; such a voice's output goes through a low-pass filter so that
// it hisses like a cymbal instead.
#pragma once

#include <array>
#include <cstdint>

#include "audio/midi/synth/fm_envelope.hpp"
#include "audio/midi/synth/fm_patch.hpp"

namespace corvalen::audio {

struct FmOperator {
  std::uint32_t phase = 0;  // 2^27 units a cycle
  std::uint32_t phase_inc = 0;
  FmEnvelope envelope;
  float multiplier = 1.0f;  // the patch's multiple; 0.5 for 0
  float detune_hz = 0.0f;
  std::uint32_t am_depth = 0;
  std::uint32_t am_base = 32768;

  void start(const FmOperatorPatch& patch, std::int32_t key);
};

enum class FmKeyState : std::uint8_t { Held, Released, Silenced };

struct FmVoice {
  std::array<FmOperator, 4> operators;
  std::uint32_t am_lfo_phase = 0, am_lfo_inc = 0;
  std::uint32_t modulation_lfo_phase = 0, modulation_lfo_inc = 0;
  std::uint32_t pressure_lfo_phase = 0, pressure_lfo_inc = 0;
  std::int32_t algorithm = 0;
  std::int32_t feedback_shift = 31;
  float note_hz = 0.0f;  // of the sounding key
  float pitch_factor = 1.0f;
  float am_lfo_hz = 0.0f;
  std::int32_t pressure = 0;  // tremolo depth 0..127
  float pressure_lfo_hz = 1.0f;
  std::int32_t modulation = 0;  // vibrato depth in 1/64 semitones
  float modulation_lfo_hz = 1.0f;
  float rate = 0.0f;  // the sample rate of the increments; 0 = not yet
  std::int32_t feedback_out = 0, feedback_previous = 0;  // operator 1's last two outputs
  // The low-pass of a noise voice: two one-pole stages and their
  // coefficient (16.16) at the voice's rate.
  bool noise_filtered = false;
  std::int64_t noise_low1 = 0, noise_low2 = 0;
  std::int64_t noise_coefficient = 0;
  std::int32_t damper = 0, sostenuto = 0;
  bool uses_am = false;
  std::int32_t key = 0;  // the note that started the voice
  std::int32_t assign = 0;  // drum exclusive group
  std::int32_t panpot = 8192;
  std::int32_t velocity = 1;  // 1..128
  FmKeyState key_state = FmKeyState::Held;

  // A new voice of `patch` sounding at `sounding_key`, started by `key`.
  void start(const FmPatch& patch, std::int32_t sounding_key, std::int32_t key, std::int32_t velocity);

  // Every increment for the sample rate `r`.
  void update_rate(float r);
  // The operators' phase increments for the current pitch and rate.
  void update_phase_increments();
  void set_pitch_factor(float factor);
  void update_modulation_lfo();
  void update_pressure_lfo();
  void key_off();
  // Into the fast release; with `mark`, the key state becomes Silenced.
  void silence(bool mark);
  // After a damper or sostenuto change.
  void update_hold();
  void set_freeze(std::int32_t value);
  // Whether every carrier of the algorithm is off.
  bool finished() const;

  // Adds `frames` stereo frames into `mix` with the channel's left and
  // right gains.
  void render(std::int32_t* mix, std::size_t frames, std::int32_t left, std::int32_t right);
};

// The phase increment of a frequency at a sample rate; 0 when not finite.
std::uint32_t fm_phase_inc(double hz, double rate);

}  // namespace corvalen::audio
