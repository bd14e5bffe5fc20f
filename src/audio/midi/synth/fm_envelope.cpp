/*
 * Prepares the numbers that step() adds or subtracts at each sample. start() derives the effective
 * rates and levels from a patch and puts every other field back to its default, so rate, hold and
 * freeze are set after it and update_rates() is called before the first step. key_off() and
 * silence() only move the state on.
 */
#include "audio/midi/synth/fm_envelope.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/midi/synth/fm_patch.hpp"
#include "audio/midi/synth/fm_tables.hpp"

namespace corvalen::audio {
namespace {

std::uint32_t to_u32(double value) {
  // Converting NaN or an out-of-range double to an integer is undefined, so both are caught first.
  if (std::isnan(value)) return 0;
  return static_cast<std::uint32_t>(std::clamp(value, 0.0, double{std::numeric_limits<std::uint32_t>::max()}));
}


std::size_t index(std::int32_t value, std::int32_t high) { return static_cast<std::size_t>(std::clamp(value, 0, high)); }

}  // namespace

void FmEnvelope::start(const FmOperatorPatch& patch, std::int32_t key) {
  const auto& tables = fm_tables();
  const std::int32_t ks = tables.key_scale[index(patch.key_scale, 3)][index(key, 127)];
  *this = FmEnvelope{
      .ar = std::clamp(2 * std::max(patch.attack_rate, 0) + ks, 0, 63),
      .dr = std::clamp(2 * std::max(patch.decay_rate, 0) + ks, 0, 63),
      .sr = std::clamp(2 * std::max(patch.sustain_rate, 0) + ks, 0, 63),
      .rr = std::clamp(4 * std::max(patch.release_rate, 0) + ks + 2, 0, 63),
      .tl = std::clamp(patch.total_level, 0, 127),
  };
  const auto column = static_cast<std::size_t>(tl);
  sustain_level = tables.log_level[index(patch.sustain_level, 15)][column];
  decay_end = sustain_level;
  attack_target = tables.att[column];
}

void FmEnvelope::update_rates() {
  const auto& tables = fm_tables();
  const double r = rate;
  const auto column = static_cast<std::size_t>(tl);
  // At least 1 per sample, so that a slow attack or release still moves at high sample rates.
  const double attack = std::max(1.0, tables.attack_rate[static_cast<std::size_t>(ar)][column] / r);
  double decay = tables.decay_rate[static_cast<std::size_t>(dr)][column] / r;
  double sustain = tables.decay_rate[static_cast<std::size_t>(sr)][column] / r;
  double release = std::max(1.0, tables.decay_rate[static_cast<std::size_t>(rr)][column] / r);
  // Hold slides the release towards the sustain rate: at 0.5, a release of 1000 and a sustain of
  // 10 give 505.
  if (hold > 0.0f) release = release * (1.0 - hold) + sustain * hold;
  if (freeze > 0.0f) {
    decay *= 1.0 - freeze;
    sustain *= 1.0 - freeze;
    release *= 1.0 - freeze;
  }
  attack_inc = to_u32(attack);
  decay_dec = to_u32(decay);
  sustain_dec = to_u32(sustain);
  release_dec = to_u32(release);
  fast_release_dec = to_u32(tables.decay_rate[63][0] / r);
  // step() subtracts only above this end, so an end no smaller than the decrement keeps the
  // unsigned level from wrapping.
  decay_end = std::max(sustain_level, decay_dec);
  release_decay_dec = std::max(decay_dec, release_dec);
  release_decay_end = std::max(decay_end, release_decay_dec);
}

void FmEnvelope::key_off() {
  using enum FmEnvelopeState;
  if (state == Attack) state = AttackReleased;
  else if (state == Decay) state = DecayReleased;
  else if (state == Sustain) state = Release;
}

void FmEnvelope::silence() {
  // The attack's level is linear but the fast release falls in the log domain, so it is converted;
  // a level of 0 goes off at the next step.
  if (state < FmEnvelopeState::Decay && level != 0) level = fm_log_of(level);
  state = FmEnvelopeState::FastRelease;
}

}  // namespace corvalen::audio
