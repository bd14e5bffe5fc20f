// One operator's envelope: a linear attack up to the operator's level, then
// falls in the log domain (decay to the sustain level, sustain, release)
// and a fast release when a voice is silenced. step() runs once a sample.
#pragma once

#include <cstdint>
#include <limits>

#include "audio/midi/synth/fm_tables.hpp"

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
  // The amplitude of this sample; inline, as it runs for every operator
  // of every voice at every sample.
  std::uint32_t step(const FmTables& tables);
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

// The amplitude of a log level: the top 12 bits of it through the level
// table, full scale from 2^28 on.
inline std::uint32_t amplitude(const FmTables& tables, std::uint32_t level) {
  return level >= (1u << 28) ? tables.level[4095] : tables.level[level >> 16];
}

inline std::uint32_t FmEnvelope::step(const FmTables& tables) {
  using enum FmEnvelopeState;
  switch (state) {
    case Attack:
    case AttackReleased:
      if (level < attack_target) {
        level = level > std::numeric_limits<std::uint32_t>::max() - attack_inc ? std::numeric_limits<std::uint32_t>::max()
                                                                              : level + attack_inc;
        return level;
      }
      level = fm_log_of(attack_target);
      state = state == Attack ? Decay : DecayReleased;
      return attack_target;
    case Decay:
      if (level > decay_end) {
        level -= decay_dec;
      } else {
        level = sustain_level;
        state = Sustain;
      }
      return amplitude(tables, level);
    case DecayReleased:
      if (level > release_decay_end) {
        level -= release_decay_dec;
      } else {
        level = sustain_level;
        state = Release;
      }
      return amplitude(tables, level);
    case Release: {
      if (level <= release_dec) break;
      level -= release_dec;
      const std::uint32_t answer = amplitude(tables, level);
      if (answer <= 1024) state = FastRelease;
      return answer;
    }
    case Sustain:
    case FastRelease: {
      const std::uint32_t dec = state == Sustain ? sustain_dec : fast_release_dec;
      if (level <= dec) break;
      level -= dec;
      const std::uint32_t answer = amplitude(tables, level);
      if (answer <= 1) break;
      return answer;
    }
    case Off: return 0;
  }
  state = Off;
  return 0;
}

}  // namespace corvalen::audio
