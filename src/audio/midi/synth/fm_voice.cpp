/*
 * Renders one FM note by running four operators through the patch's algorithm and adding the
 * result to a stereo mix. A voice is set up by start(), which leaves the increments at zero, and
 * needs update_rate() before it can advance. Pitch, pedal and LFO changes then refresh the
 * increments or envelope rates that depend on them. render() picks a loop specialised for the
 * algorithm and the amplitude LFO, and finished() tells when the operators that reach the output
 * have gone quiet.
 */
#include "audio/midi/synth/fm_voice.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "audio/midi/synth/fm_tables.hpp"

namespace corvalen::audio {
namespace {

constexpr std::uint32_t kSineMask = 0xFFF;

// The feedback setting that makes operator 1 a noise source, and where the
// filter of such a voice starts to cut.
constexpr std::int32_t kNoiseFeedback = 7;
constexpr double kNoiseCutoffHz = 7000.0;

// A cycle is 2^27 phase units, so the shift by 15 leaves 4096 table steps. The 32-bit phase wraps
// after exactly 32 cycles, which keeps the wave continuous.
std::int32_t sine_at(const FmTables& tables, std::uint32_t phase) { return tables.sine[(phase >> 15) & kSineMask]; }

// Which operators (bit 0 = operator 1) each algorithm sends to the output.
constexpr std::array<std::uint8_t, 8> kCarriers = {0b1000, 0b1000, 0b1000, 0b1000, 0b1010, 0b1110, 0b1110, 0b1111};

}  // namespace

std::uint32_t fm_phase_inc(double hz, double rate) {
  // The samples per cycle. A frequency of 0 gives infinity and a rate of 0 gives 0; both fail the
  // test below and yield an increment of 0, as negative values do.
  const double q = rate / hz;
  if (!std::isnormal(q) || q <= 0.0) return 0;
  // 440 Hz at 44100 Hz gives 1339133 units a sample.
  return static_cast<std::uint32_t>(std::clamp(134217728.0 / q, 0.0, double{std::numeric_limits<std::uint32_t>::max()}));
}

void FmOperator::start(const FmOperatorPatch& patch, std::int32_t key) {
  const auto& tables = fm_tables();
  const std::int32_t k = std::clamp(key, 0, 127);
  envelope.start(patch, k);
  phase = 0;
  phase_inc = 0;
  multiplier = patch.multiple == 0 ? 0.5f : static_cast<float>(patch.multiple);
  // Settings 0..3 raise the pitch and 4..7 lower it, with the low two bits choosing the row: 6
  // uses row 2 negated.
  const auto d = static_cast<std::size_t>(std::clamp(patch.detune, 0, 7));
  const float hz = tables.detune[d % 4][static_cast<std::size_t>(k)];
  detune_hz = d < 4 ? hz : -hz;
  am_depth = static_cast<std::uint32_t>(tables.ams_depth[static_cast<std::size_t>(std::clamp(patch.ams, 0, 3))] / 2);
  // Centres the LFO swing so that its top stays just under unity (32768). With ams 3 the depth is
  // 59 and the base 17664; as the LFO runs from -256 to 255, the gain moves between 2560 and
  // 32709.
  am_base = 32768 - am_depth * 256;
}

// Resets the note's state but leaves pitch_factor, assign and panpot as they were. The tuning
// follows sounding_key, while key records started_by, so the two can differ.
void FmVoice::start(const FmPatch& patch, std::int32_t sounding_key, std::int32_t started_by, std::int32_t vel) {
  const auto& tables = fm_tables();
  std::int32_t ams_sum = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    operators[k].start(patch.operators[k], sounding_key);
    ams_sum += patch.operators[k].ams;
  }
  const auto clamp7 = [](std::int32_t v) { return static_cast<std::size_t>(std::clamp(v, 0, 7)); };
  // render() and finished() index arrays with this value, so it has to stay within 0..7.
  algorithm = static_cast<std::int32_t>(clamp7(patch.algorithm));
  feedback_shift = tables.feedback_shift[clamp7(patch.feedback)];
  noise_filtered = static_cast<std::int32_t>(clamp7(patch.feedback)) == kNoiseFeedback;
  noise_low1 = noise_low2 = 0;
  am_lfo_hz = tables.am_lfo_hz[clamp7(patch.lfo)];
  note_hz = static_cast<float>(440.0 * std::pow(2.0, (std::clamp(sounding_key, 0, 127) - 69) / 12.0));
  am_lfo_phase = am_lfo_inc = modulation_lfo_phase = modulation_lfo_inc = pressure_lfo_phase = pressure_lfo_inc = 0;
  pressure = 0;
  modulation = 0;
  pressure_lfo_hz = 1.0f;
  modulation_lfo_hz = 1.0f;
  // A rate of 0 marks the increments as not computed yet; set_pitch_factor() then stores its
  // factor and stops.
  rate = 0.0f;
  feedback_out = feedback_previous = 0;
  damper = sostenuto = 0;
  uses_am = ams_sum != 0;
  key = started_by;
  velocity = vel;
  key_state = FmKeyState::Held;
}

void FmVoice::update_phase_increments() {
  for (FmOperator& op : operators) {
    // The detune is added in hertz before the multiplier, so it is multiplied too: 440 Hz with
    // 0.423 Hz of detune and a multiple of 2 gives 880.846 Hz.
    const double hz = (static_cast<double>(note_hz) * pitch_factor + op.detune_hz) * op.multiplier;
    op.phase_inc = fm_phase_inc(hz, rate);
  }
}

void FmVoice::update_rate(float r) {
  // Must be stored first, since the update calls below read it.
  rate = r;
  // The one-pole coefficient for the cutoff in 16.16: about 41362 at 44100 Hz.
  noise_coefficient = std::llround(65536.0 * (1.0 - std::exp(-2.0 * std::numbers::pi * kNoiseCutoffHz / rate)));
  am_lfo_inc = fm_phase_inc(am_lfo_hz, rate);
  update_modulation_lfo();
  update_pressure_lfo();
  update_phase_increments();
  for (FmOperator& op : operators) {
    op.envelope.rate = rate;
    op.envelope.update_rates();
  }
}

void FmVoice::set_pitch_factor(float factor) {
  pitch_factor = factor;
  // The factor is already kept, so update_rate() applies it once the rate is known.
  if (rate <= 0.0f) return;
  update_phase_increments();
  for (FmOperator& op : operators) {
    op.envelope.rate = rate;
    op.envelope.update_rates();
  }
}

void FmVoice::update_modulation_lfo() { modulation_lfo_inc = fm_phase_inc(modulation_lfo_hz, rate); }
void FmVoice::update_pressure_lfo() { pressure_lfo_inc = fm_phase_inc(pressure_lfo_hz, rate); }

void FmVoice::key_off() {
  key_state = FmKeyState::Released;
  for (FmOperator& op : operators) op.envelope.key_off();
}

void FmVoice::silence(bool mark) {
  for (FmOperator& op : operators) op.envelope.silence();
  if (mark) key_state = FmKeyState::Silenced;
}

void FmVoice::update_hold() {
  // Combines both pedals so that either one fully down gives 1 and two half-pressed ones add up
  // without passing 1: 64 and 64 give about 0.75.
  const float hold = 1.0f - (1.0f - static_cast<float>(damper) / 127.0f) * (1.0f - static_cast<float>(sostenuto) / 127.0f);
  for (FmOperator& op : operators) {
    FmEnvelope& env = op.envelope;
    // The envelope decides whether it accepts the new value; rates are recomputed just for those
    // that do.
    if (!env.takes_hold(env.hold, hold)) continue;
    env.hold = hold;
    env.update_rates();
  }
}

void FmVoice::set_freeze(std::int32_t value) {
  const float freeze = static_cast<float>(value) / 127.0f;
  for (FmOperator& op : operators) {
    FmEnvelope& env = op.envelope;
    if (!env.takes_hold(env.freeze, freeze)) continue;
    env.freeze = freeze;
    env.update_rates();
  }
}

// Modulators are ignored, because they are heard only through a carrier. Algorithm 4, for example,
// waits for operators 2 and 4.
bool FmVoice::finished() const {
  const std::uint8_t carriers = kCarriers[static_cast<std::size_t>(algorithm)];
  for (std::size_t k = 0; k < 4; ++k)
    if ((carriers >> k & 1) != 0 && !operators[k].envelope.off()) return false;
  return true;
}

namespace {

// One voice's frames for one algorithm, with or without the amplitude LFO:
// both are fixed for a voice's life, so the per-sample loop carries no
// branch on them.
template <int Algorithm, bool UsesAm>
void render_voice(FmVoice& v, std::int32_t* mix, std::size_t frames, std::int32_t left, std::int32_t right) {
  const auto& tables = fm_tables();
  auto& [op1, op2, op3, op4] = v.operators;
  for (std::size_t i = 0; i < frames; ++i) {
    if (v.modulation != 0) {
      v.modulation_lfo_phase += v.modulation_lfo_inc;
      const std::int32_t m = (sine_at(tables, v.modulation_lfo_phase) * v.modulation) >> 15;
      // The LFO offset is in 1/64 semitones around entry 8192, and the clamp keeps the index
      // inside the table.
      const std::int64_t p = tables.pitch[static_cast<std::size_t>(std::clamp(m + 8192, 0, 16383))];
      // Adds the vibrato's share on top of the normal advance made in eval. At +12 semitones p is
      // 65536, so the increment is added a second time and the pitch doubles; a negative p wraps
      // in unsigned arithmetic and so subtracts.
      for (FmOperator& op : v.operators) op.phase += static_cast<std::uint32_t>((std::int64_t{op.phase_inc} * p) >> 16);
    }
    // With a shift of 31 the result is 0 or -1, and the division by 16 in eval turns both into 0,
    // so no feedback remains.
    const std::int32_t fb = (v.feedback_out + v.feedback_previous) >> v.feedback_shift;
    std::int64_t am = 0;
    if constexpr (UsesAm) {
      v.am_lfo_phase += v.am_lfo_inc;
      am = sine_at(tables, v.am_lfo_phase) >> 7;
    }
    // Moves the operator's phase on, so each operator must be evaluated exactly once a frame, and
    // a modulator before the operator it feeds.
    const auto eval = [&](FmOperator& op, std::int64_t in) {
      op.phase += op.phase_inc;
      // An input of 32767 shifts the phase by 2047 table steps, almost half a cycle. The mask also
      // wraps negative sums back into the table.
      const auto index = static_cast<std::size_t>((std::int64_t{op.phase >> 15} + in / 16) & kSineMask);
      std::int64_t out = (std::int64_t{tables.sine[index]} * op.envelope.step(tables)) >> 15;
      if constexpr (UsesAm) out = (out * (am * op.am_depth + op.am_base)) >> 15;
      return static_cast<std::int32_t>(out);
    };
    const std::int32_t o1 = eval(op1, fb);
    // The old output has to move to feedback_previous before o1 replaces it.
    v.feedback_previous = v.feedback_out;
    v.feedback_out = o1;
    std::int64_t e = 0;
    if constexpr (Algorithm == 0) {
      e = eval(op4, eval(op3, eval(op2, o1)));
    } else if constexpr (Algorithm == 1) {
      const std::int64_t o2 = eval(op2, 0);
      e = eval(op4, eval(op3, o1 + o2));
    } else if constexpr (Algorithm == 2) {
      const std::int64_t o3 = eval(op3, eval(op2, 0));
      e = eval(op4, o1 + o3);
    } else if constexpr (Algorithm == 3) {
      const std::int64_t o2 = eval(op2, o1);
      e = eval(op4, o2 + eval(op3, 0));
    } else if constexpr (Algorithm == 4) {
      const std::int64_t o2 = eval(op2, o1);
      e = o2 + eval(op4, eval(op3, 0));
    } else if constexpr (Algorithm == 5) {
      const std::int64_t o2 = eval(op2, o1);
      const std::int64_t o3 = eval(op3, o1);
      e = o2 + o3 + eval(op4, o1);
    } else if constexpr (Algorithm == 6) {
      const std::int64_t o2 = eval(op2, o1);
      const std::int64_t o3 = eval(op3, 0);
      e = o2 + o3 + eval(op4, 0);
    } else {
      const std::int64_t o2 = eval(op2, 0);
      const std::int64_t o3 = eval(op3, 0);
      e = o1 + o2 + o3 + eval(op4, 0);
    }
    if (v.pressure != 0) {
      v.pressure_lfo_phase += v.pressure_lfo_inc;
      // The gain in 1/4096 units: at pressure 127 it swings from 4096 down to 33.
      e = ((4096 - (((sine_at(tables, v.pressure_lfo_phase) + 32768) * std::int64_t{v.pressure}) >> 11)) * e) >> 12;
    }
    if (v.noise_filtered) {
      v.noise_low1 += ((e - v.noise_low1) * v.noise_coefficient) >> 16;
      // The second stage reads the value the first has just updated, so the two run in series.
      v.noise_low2 += ((v.noise_low1 - v.noise_low2) * v.noise_coefficient) >> 16;
      e = v.noise_low2;
    }
    // Gains have 14 fractional bits, so 16384 leaves the level unchanged. Adding lets several
    // voices share the buffer, which must hold two entries a frame.
    mix[2 * i] += static_cast<std::int32_t>((e * left) >> 14);
    mix[2 * i + 1] += static_cast<std::int32_t>((e * right) >> 14);
  }
}

using VoiceRenderer = void (*)(FmVoice&, std::int32_t*, std::size_t, std::int32_t, std::int32_t);

// Lays out the eight algorithms without the amplitude LFO first, then the eight with it. render()
// relies on this order: algorithm 5 with the LFO is entry 13.
template <std::size_t... A>
constexpr std::array<VoiceRenderer, 16> make_renderers(std::index_sequence<A...>) {
  return {render_voice<static_cast<int>(A), false>..., render_voice<static_cast<int>(A), true>...};
}

constexpr std::array<VoiceRenderer, 16> kRenderers = make_renderers(std::make_index_sequence<8>{});

}  // namespace

void FmVoice::render(std::int32_t* mix, std::size_t frames, std::int32_t left, std::int32_t right) {
  kRenderers[static_cast<std::size_t>(algorithm) + (uses_am ? 8 : 0)](*this, mix, frames, left, right);
}

}  // namespace corvalen::audio
