// One operator's envelope: a linear attack up to the operator's level, then
// falls in the log domain (decay to the sustain level, sustain, release)
// and a fast release when a voice is silenced. step() runs once a sample.
#pragma once

#include <cstdint>

namespace corvalen::audio {

struct FmOperatorPatch;

enum class FmEnvelopeState : std::uint8_t {
  Attack,
  AttackReleased,  // attack after key-off
  Decay,
  DecayReleased,  // decay after key-off
  Sustain,
  Release,
  FastRelease,  // silencing
  Off,
};

struct FmEnvelope {
  std::int32_t ar = 0, dr = 0, sr = 0, rr = 0;  // effective rates 0..63
  std::int32_t tl = 0;  // 0..127, the column into the rate tables
  std::uint32_t attack_inc = 0;
  std::uint32_t decay_dec = 0;
  std::uint32_t sustain_dec = 0;
  std::uint32_t release_dec = 0;
  std::uint32_t sustain_level = 0;  // log
  std::uint32_t attack_target = 0;  // linear
  std::uint32_t fast_release_dec = 0;
  std::uint32_t decay_end = 0;
  std::uint32_t release_decay_dec = 0;
  std::uint32_t release_decay_end = 0;
  std::uint32_t level = 0;  // linear in the attack, log after it
  float rate = 1.0f;  // the sample rate of the increments
  float hold = 0.0f;  // damper and sostenuto, 0..1
  float freeze = 0.0f;  // 0..1
  FmEnvelopeState state = FmEnvelopeState::Attack;

  // Rates from the patch with key scaling for key k; level 0, attack.
  void start(const FmOperatorPatch& patch, std::int32_t key);
  // The per-sample increments for `rate`, `hold` and `freeze`.
  void update_rates();
  // The amplitude of this sample.
  std::uint32_t step();
  void key_off();
  // Into the fast release.
  void silence();
  bool off() const { return state == FmEnvelopeState::Off; }
  // Whether a new hold or freeze value applies: a released envelope already
  // below its sustain level keeps a value that would hold it longer.
  bool takes_hold(float old_value, float new_value) const {
    return old_value > new_value || state < FmEnvelopeState::Release || level >= sustain_level;
  }
};

}  // namespace corvalen::audio
