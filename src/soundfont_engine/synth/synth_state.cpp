/*
 * Turns channel messages into voices from a fixed pool and mixes those voices into a stereo block.
 * A note-on walks the regions of the channel's preset, loads each matching sample, takes a voice
 * and fills in its pitch, gain, envelopes, filter and LFOs. Controllers and the pitch wheel change
 * the channel first and are then carried into the voices sounding on it. Voices hold pointers to
 * regions inside the font model, so the model must outlive this object with its presets unchanged.
 * The mask of enabled channels starts at zero, so notes sound only after a program change, such as
 * those in init_channels, has found a preset.
 */
#include "soundfont_engine/synth/synth_state.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvalen::soundfont_engine {
namespace {

// Release time in seconds for a voice whose own is zero. The envelope's release phase falls back
// to the same 0.01, and choose_voice needs the two to agree.
constexpr float kQuickRelease = 0.01f;
constexpr std::uint8_t kDrumChannel = 9;

// Attenuation as a positive number of decibels: velocity 127 gives 0 and 64 about 5.95. The caller
// has to rule out velocity 0, which would divide by zero.
float velocity_db(std::uint8_t velocity) {
  const float inverse = 127.0f / static_cast<float>(velocity);
  return inverse <= 0.00001f ? -100.0f : 20 * std::log10(inverse);
}

std::int32_t frames_of(double seconds, float rate) {
  const double frames = seconds * rate;
  // The negated test sends NaN to 0 along with zero and negative times; the bound below keeps the
  // cast in range.
  if (!(frames > 0)) return 0;
  return frames >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                            : static_cast<std::int32_t>(frames);
}

// Timecents with key-number scaling into seconds at note-on.
float scaled_time(float timecents, float per_key, std::uint8_t key) {
  // 1200 timecents double the time and 0 means one second. A hold of -1200 with 100 per key lasts
  // 0.5 s at key 60 and 1 s at key 48, as -1200 + 100 * 12 = 0.
  const float sum = timecents + per_key * (60.0f - key);
  return sum < -10000 ? 0.0f : std::exp2(sum / 1200);
}

}  // namespace

SfeSynthState::SfeSynthState(const SfeFontModel& model, float rate, float gain_db, SfePinSet* pins)
    : model_(model), voices_(kSfeVoices), rate_(rate), gain_db_(gain_db), pins_(pins) {}

void SfeSynthState::init_channels() {
  enabled_mask_ = 0;
  for (int channel = 15; channel >= 0; --channel) {
    channels_[channel].bank = channel == kDrumChannel ? 128 : 0;
    // The bank has to be set first, since program_change looks the preset up in it.
    program_change(static_cast<std::uint8_t>(channel), 0);
    channels_[channel].bend_range = 2;
  }
}

void SfeSynthState::reset_channels() {
  channels_ = {};
  init_channels();
}

// A playing_preset of -1 marks a voice as free, so the sound is cut at once with no release phase.
void SfeSynthState::silence_all() {
  for (SfeVoice& voice : voices_) voice.playing_preset = -1;
}

// Searches from the exact match outwards and takes the first hit. The channel's bank comes first,
// then the home bank with the same program, then its program 0. On the drum channel with bank 136
// the search goes on through banks 8 and 127, each with the program and then with 0.
void SfeSynthState::program_change(std::uint8_t channel, std::uint8_t program) {
  if (channel >= channels_.size()) return;
  SfeChannel& ch = channels_[channel];
  const std::uint16_t bank = ch.bank;
  const bool drums = channel == kDrumChannel;
  const std::uint16_t home = drums ? 128 : 0;
  auto find = [&](std::int32_t number, std::uint16_t in_bank) -> std::int32_t {
    for (std::size_t i = 0; i < model_.presets.size(); ++i) {
      if (model_.presets[i].number == number && model_.presets[i].bank == in_bank) return static_cast<std::int32_t>(i);
    }
    return -1;
  };
  std::int32_t found = find(program, bank);
  if (found < 0) found = find(program, home);
  if (found < 0) found = find(0, home);
  if (found < 0 && drums) {
    const auto b7 = static_cast<std::uint16_t>(bank & 127);
    if (b7 != 0) found = find(program, b7);
    if (found < 0 && b7 != 0) found = find(0, b7);
    if (found < 0) found = find(program, 127);
    if (found < 0) found = find(0, 127);
  }
  // Other channels settle for the nearest program in bank 0, the lower one first: program 5 tries
  // 4, 6, 3, 7 and so on.
  for (std::int32_t distance = 1; found < 0 && !drums && distance <= 127; ++distance) {
    for (std::int32_t candidate : {program - distance, program + distance}) {
      if (found < 0 && candidate >= 0 && candidate <= 127) found = find(candidate, 0);
    }
  }
  const auto bit = static_cast<std::uint16_t>(1u << channel);
  // Without a preset the channel is muted through its bit. preset_index keeps its old value, so
  // the bit must be tested before the index is used.
  if (found < 0) {
    enabled_mask_ &= static_cast<std::uint16_t>(~bit);
    return;
  }
  ch.preset_index = static_cast<std::uint16_t>(found);
  enabled_mask_ |= bit;
}

// Ends every voice the key started, as one note may sound several regions. With the pedal down the
// voices are just marked, and release_sustained ends them when it comes up.
void SfeSynthState::note_off(std::uint8_t channel, std::uint8_t key) {
  if (channel >= channels_.size()) return;
  const bool pedal = channels_[channel].pedal_down();
  for (SfeVoice& voice : voices_) {
    if (voice.idle() || voice.playing_channel != channel || voice.playing_key != key || !voice.before_release() ||
        voice.sustained) {
      continue;
    }
    if (pedal) {
      voice.sustained = true;
    } else {
      voice.release(rate_);
    }
  }
}

// Answers 0 when the sample can't be used, which makes note_on skip the region. Without pins there
// is nothing to load, so the answer is 1.
std::int32_t SfeSynthState::load(const SfeRegion& region) {
  return pins_ == nullptr ? 1 : pins_->store->load_sample(*pins_, region);
}

// Answers null when no voice is idle and none is in its release; the region then stays silent.
SfeVoice* SfeSynthState::choose_voice(const SfeRegion& region, std::int32_t preset) {
  SfeVoice* idle = nullptr;
  if (region.exclusive_class == 0) {
    for (SfeVoice& voice : voices_) {
      if (voice.idle()) return &voice;
    }
  } else {
    // The whole pool is scanned even after an idle voice turns up, because every voice of the same
    // preset and exclusive class must be cut. The channel is not compared, so two channels on one
    // preset cut each other.
    for (SfeVoice& voice : voices_) {
      if (voice.idle()) {
        if (idle == nullptr) idle = &voice;
      } else if (voice.playing_preset == preset && voice.region->exclusive_class == region.exclusive_class) {
        voice.release(rate_, true);
      }
    }
    if (idle != nullptr) return idle;
  }
  // The fixed pool steals the voice furthest into its release.
  SfeVoice* steal = nullptr;
  float best = 0;
  for (SfeVoice& voice : voices_) {
    if (voice.idle() || voice.amp_env.segment != kSegRelease) continue;
    const float release = voice.amp_env.params.release > 0 ? voice.amp_env.params.release : kQuickRelease;
    // Frames already spent in the release. With 0.5 s at 44100 Hz and 20000 frames left, the score
    // is 22050 - 20000 = 2050.
    const float score = release * rate_ - static_cast<float>(voice.amp_env.frames_left);
    if (steal == nullptr || score > best) {
      steal = &voice;
      best = score;
    }
  }
  return steal;
}

double SfeSynthState::channel_pitch_offset(const SfeChannel& channel) const {
  double offset = channel.tuning;
  // The centre is skipped because the formula doesn't give exactly 0 there: with a range of 2,
  // 8192 yields about 0.0001 semitones. The ends give -2 and +2.
  if (channel.pitch_wheel != 8192) {
    offset += channel.pitch_wheel / 16383.0 * 2 * channel.bend_range - channel.bend_range;
  }
  return offset;
}

// Splits the playback step in two: pitch_input in cents, to which render adds modulation, and a
// factor holding the sample rates and the root key. Key 69 on root 60 with full tracking gives
// 6900 cents; at equal rates the factor is 1/32, and the step 2^5.75 / 32 is about 1.68, nine
// semitones up. The channel's offset is added outside the key tracking, so bends keep their size.
void SfeSynthState::update_pitch(SfeVoice& voice) {
  const SfeRegion& r = *voice.region;
  const double offset = channel_pitch_offset(channels_[voice.playing_channel]);
  voice.pitch_input =
      (r.pitch_key_track / 100.0 * (r.tune / 100.0 + voice.playing_key + r.transpose - r.pitch_key_centre) +
       r.pitch_key_centre + offset) *
      100;
  voice.pitch_output_factor = r.sample_rate / (rate_ * std::exp2(r.pitch_key_centre / 12.0));
}

void SfeSynthState::setup_voice(SfeVoice& voice, std::uint8_t channel) {
  const SfeChannel& ch = channels_[channel];
  voice.playing_channel = channel;
  // Adds to the gain, so note_gain must already hold the note's own level and this may run just
  // once per note.
  voice.note_gain += ch.gain;
  update_pitch(voice);
  pan_factors(voice.region->pan + ch.pan_offset, voice.pan_left, voice.pan_right);
}

void SfeSynthState::note_on(std::uint8_t channel, std::uint8_t key, std::uint8_t velocity) {
  if (channel >= channels_.size()) return;
  // A repeated key first ends its earlier voices. This comes before the velocity test, so a
  // note-on with velocity 0 acts as a note-off.
  note_off(channel, key);
  const SfeChannel& ch = channels_[channel];
  if (velocity == 0 || (enabled_mask_ & (1u << channel)) == 0 || ch.preset_index >= model_.presets.size()) return;
  const std::int32_t preset_index = ch.preset_index;
  const SfePreset& preset = model_.presets[ch.preset_index];
  const float vel_db = velocity_db(velocity);
  // Shared by all voices of this note, so that the loop at the end can find them again.
  const std::uint32_t play_index = play_counter_++;

  for (const SfeRegion& region : preset.regions) {
    if (key < region.key_low || key > region.key_high || velocity < region.velocity_low ||
        velocity > region.velocity_high) {
      continue;
    }
    // Loading comes before the choice of a voice, so a failed load neither steals a voice nor cuts
    // an exclusive class.
    if (load(region) == 0) continue;
    SfeVoice* chosen = choose_voice(region, preset_index);
    if (chosen == nullptr) continue;
    SfeVoice& voice = *chosen;
    voice.region = &region;
    voice.playing_preset = preset_index;
    voice.playing_key = key;
    voice.play_index = play_index;
    voice.sustained = false;
    voice.note_gain = gain_db_ - region.attenuation - vel_db;
    // Reads the region, key and gain set above, so it must follow them.
    setup_voice(voice, channel);

    voice.source_position = region.offset;
    const bool loops = region.loop_mode != kLoopNone && region.loop_start < region.loop_end;
    // Equal bounds switch looping off, since render loops only while the start lies below the end.
    voice.loop_start = loops ? region.loop_start : 0;
    voice.loop_end = loops ? region.loop_end : 0;

    for (SfeEnvelope* env : {&voice.amp_env, &voice.mod_env}) {
      const bool amplitude = env == &voice.amp_env;
      *env = SfeEnvelope{};
      env->params = amplitude ? region.amp_env : region.mod_env;
      // With key scaling the hold is still in timecents and becomes seconds here; without it the
      // value is used as seconds directly. The decay works the same way.
      if (env->params.keynum_to_hold != 0) env->params.hold = scaled_time(env->params.hold, env->params.keynum_to_hold, key);
      if (env->params.keynum_to_decay != 0) {
        env->params.decay = scaled_time(env->params.decay, env->params.keynum_to_decay, key);
      }
      // Velocity and amplitude must be set before next_segment, which uses them to size the attack
      // and choose the curve.
      env->velocity = velocity;
      env->amplitude = amplitude;
      env->next_segment(rate_);
    }

    voice.filter = SfeFilter{};
    // Cutoffs are cents above 8.176 Hz, so 13500 is about 19.9 kHz; anything higher leaves the
    // filter off.
    if (region.filter_cutoff <= 13500) {
      const double f = std::exp2(region.filter_cutoff / 1200.0) * 8.176 / rate_;
      // The resonance is in tenths of a decibel: 200 means 20 dB, a factor of 10 and an inverse of
      // 0.1. set_cutoff reads it, so it comes first.
      voice.filter.inverse_q = 1 / std::pow(10.0, region.filter_q / 200.0);
      voice.filter.active = f < 0.499;
      voice.filter.set_cutoff(f);
    }
    // A triangle travels 4 units per cycle, from 0 to 1, down to -1 and back, hence the factor 4.
    // Frequency 0 is 8.176 Hz, about 0.00074 per frame at 44100 Hz.
    auto lfo = [&](float delay, std::int32_t frequency) {
      return SfeLfo{frames_of(delay, rate_), 0.0f,
                    static_cast<float>(std::exp2(frequency / 1200.0) * 8.176 * 4 / rate_)};
    };
    voice.mod_lfo = lfo(region.mod_lfo_delay, region.mod_lfo_freq);
    voice.vib_lfo = lfo(region.vib_lfo_delay, region.vib_lfo_freq);
  }

  // The velocity and the attenuation count twice more, once the note's
  // voices are known.
  const float velocity_gain = velocity == 127 ? 0.0f : 20 * std::log10(velocity / 127.0f);
  // Velocity 64 with 3 dB of attenuation began at -3 - 5.95 and loses another 5.95 + 9 here, about
  // -23.9 dB before the font and channel gains.
  for (SfeVoice& voice : voices_) {
    if (!voice.idle() && voice.play_index == play_index && voice.playing_channel == channel) {
      voice.note_gain += velocity_gain - 3 * voice.region->attenuation;
    }
  }
}

void SfeSynthState::update_channel_pitch(std::uint8_t channel) {
  for (SfeVoice& voice : voices_) {
    if (!voice.idle() && voice.playing_channel == channel) update_pitch(voice);
  }
}

void SfeSynthState::update_channel_gain(std::uint8_t channel) {
  SfeChannel& ch = channels_[channel];
  const double x = (ch.volume / 16383.0) * (ch.expression / 16383.0);
  const auto gain = static_cast<float>(x * x <= 0.00001 ? -100.0 : 20 * std::log10(x * x));
  if (gain == ch.gain) return;
  for (SfeVoice& voice : voices_) {
    if (!voice.idle() && voice.playing_channel == channel) voice.note_gain += gain - ch.gain;
  }
  ch.gain = gain;
}

// Voices whose keys are still held are not marked as sustained and go on sounding.
void SfeSynthState::release_sustained(std::uint8_t channel) {
  for (SfeVoice& voice : voices_) {
    if (!voice.idle() && voice.playing_channel == channel && voice.before_release() && voice.sustained) {
      voice.release(rate_);
    }
  }
}

void SfeSynthState::apply_parameter(std::uint8_t channel, bool coarse_allowed, std::uint8_t value) {
  SfeChannel& ch = channels_[channel];
  const std::uint16_t data = ch.data_and_pedal & 0x3FFF;
  switch (ch.parameter) {
    case 0:
      // The upper seven bits are semitones and the lower seven hundredths: 2 and 50 give 2.5.
      ch.bend_range = static_cast<float>((data >> 7) + (data & 127) * 0.01);
      if (ch.pitch_wheel != 8192) update_channel_pitch(channel);
      return;
    case 1:
      // Replaces the fraction and keeps the whole semitones: 8192 is no change, 12288 adds half a
      // semitone.
      ch.tuning = std::trunc(ch.tuning) + (static_cast<float>(data) - 8192) / 8192;
      update_channel_pitch(channel);
      return;
    case 2:
      if (!coarse_allowed) return;
      // Replaces the whole semitones and keeps the fraction: 64 is no change, 76 an octave up.
      ch.tuning = ch.tuning - std::trunc(ch.tuning) + static_cast<float>(value) - 64;
      update_channel_pitch(channel);
      return;
    default:
      return;
  }
}

void SfeSynthState::control_change(std::uint8_t channel, std::uint8_t controller, std::uint8_t value) {
  if (channel >= channels_.size()) return;
  SfeChannel& ch = channels_[channel];
  // Each pair of controllers fills one 14-bit field, seven bits at a time. Volume 16383 followed
  // by controller 7 at 100 becomes 100 * 128 + 127 = 12927. Values must stay within 0..127 or they
  // spill into other bits.
  auto high = [&](std::uint16_t& field) { field = static_cast<std::uint16_t>((field & 0x7F) | value << 7); };
  auto low = [&](std::uint16_t& field) { field = static_cast<std::uint16_t>((field & 0x3F80) | value); };
  auto parameter = [&]() -> std::uint16_t& {
    // Starting from 0 keeps the bits of the "none" marker out of the half that isn't written.
    if (ch.parameter == kNoParameter) ch.parameter = 0;
    return ch.parameter;
  };
  switch (controller) {
    case 0:
      // Takes effect at the next program change; the current preset stays.
      ch.bank = static_cast<std::uint16_t>(value + (channel == kDrumChannel ? 128 : 0));
      return;
    case 6:
    case 38: {
      // Works on a copy because the pedal shares the field, and high() would clear its bit.
      std::uint16_t data = ch.data_and_pedal & 0x3FFF;
      controller == 6 ? high(data) : low(data);
      ch.data_and_pedal = static_cast<std::uint16_t>((ch.data_and_pedal & 0x4000) | data);
      apply_parameter(channel, controller == 6, value);
      return;
    }
    case 7:
    case 39:
      controller == 7 ? high(ch.volume) : low(ch.volume);
      update_channel_gain(channel);
      return;
    case 11:
    case 43:
      controller == 11 ? high(ch.expression) : low(ch.expression);
      update_channel_gain(channel);
      return;
    case 10:
    case 42:
      controller == 10 ? high(ch.pan) : low(ch.pan);
      ch.pan_offset = ch.pan / 16383.0f - 0.5f;
      for (SfeVoice& voice : voices_) {
        if (!voice.idle() && voice.playing_channel == channel) {
          pan_factors(voice.region->pan + ch.pan_offset, voice.pan_left, voice.pan_right);
        }
      }
      return;
    case 64: {
      const bool was_down = ch.pedal_down();
      ch.data_and_pedal = static_cast<std::uint16_t>((ch.data_and_pedal & 0x3FFF) | (value >= 64 ? 0x4000 : 0));
      // Just the change from down to up releases voices; repeated pedal-up messages do nothing.
      if (was_down && !ch.pedal_down()) release_sustained(channel);
      return;
    }
    case 98:
    case 99:
      // Deselects the registered parameter, so that data entry meant for another kind of parameter
      // changes nothing here.
      ch.parameter = kNoParameter;
      return;
    case 100:
      low(parameter());
      return;
    case 101:
      high(parameter());
      return;
    case 120:
      for (SfeVoice& voice : voices_) {
        if (!voice.idle() && voice.playing_channel == channel) voice.playing_preset = -1;
      }
      return;
    // Resets expression, tuning, wheel, pedal and parameter selection; volume, pan, bank, preset
    // and bend range stay as they are.
    case 121: {
      const bool was_down = ch.pedal_down();
      ch.expression = 16383;
      ch.parameter = kNoParameter;
      ch.data_and_pedal &= 0x4000;
      update_channel_gain(channel);
      ch.tuning = 0;
      ch.pitch_wheel = 8192;
      update_channel_pitch(channel);
      if (was_down) {
        ch.data_and_pedal = 0;
        release_sustained(channel);
      }
      return;
    }
    case 123:
      // Treats each voice as if its key had come up, so a held pedal still sustains it.
      for (SfeVoice& voice : voices_) {
        if (voice.idle() || voice.playing_channel != channel || !voice.before_release()) continue;
        if (ch.pedal_down()) {
          voice.sustained = true;
        } else {
          voice.release(rate_);
        }
      }
      return;
    default:
      return;
  }
}

void SfeSynthState::pitch_wheel(std::uint8_t channel, std::uint16_t value) {
  if (channel >= channels_.size() || channels_[channel].pitch_wheel == value) return;
  channels_[channel].pitch_wheel = value;
  update_channel_pitch(channel);
}

// Plays the events on the real channels so that program_change applies its usual fall-backs, then
// restores the index, bank and mask it may have altered. A region hit by several notes is listed
// once for each.
std::vector<const SfeRegion*> SfeSynthState::needed_regions(std::span<const std::uint32_t> events) {
  std::array<std::uint16_t, 16> presets{}, banks{};
  for (std::size_t i = 0; i < 16; ++i) {
    presets[i] = channels_[i].preset_index;
    banks[i] = channels_[i].bank;
  }
  const std::uint16_t mask = enabled_mask_;
  std::vector<const SfeRegion*> needed;
  for (const std::uint32_t event : events) {
    // The status is in the lowest byte with the data bytes above it: 0x00643C90 is a note-on for
    // channel 0, key 60, velocity 100.
    const std::uint8_t status = event & 0xF0;
    const auto channel = static_cast<std::uint8_t>(event & 0x0F);
    const auto data1 = static_cast<std::uint8_t>((event >> 8) & 0x7F);
    const auto data2 = static_cast<std::uint8_t>((event >> 16) & 0x7F);
    if (status < 0x80 || status > 0xE0) continue;
    if (status == 0xC0) {
      program_change(channel, data1);
    } else if (status == 0xB0 && data1 == 0) {
      channels_[channel].bank = static_cast<std::uint16_t>(data2 + (channel == kDrumChannel ? 128 : 0));
    } else if (status == 0x90 && data2 != 0 && (enabled_mask_ & (1u << channel)) != 0 &&
               channels_[channel].preset_index < model_.presets.size()) {
      for (const SfeRegion& region : model_.presets[channels_[channel].preset_index].regions) {
        if (data1 >= region.key_low && data1 <= region.key_high && data2 >= region.velocity_low &&
            data2 <= region.velocity_high) {
          needed.push_back(&region);
        }
      }
    }
  }
  for (std::size_t i = 0; i < 16; ++i) {
    channels_[i].preset_index = presets[i];
    channels_[i].bank = banks[i];
  }
  enabled_mask_ = mask;
  return needed;
}

std::uint32_t SfeSynthState::prefetch(std::span<const std::uint32_t> events) {
  if (pins_ == nullptr) return 0;
  std::uint32_t failed = 0;
  for (const SfeRegion* region : needed_regions(events)) {
    // Counts list entries, so a failing region needed by two notes counts twice.
    if (pins_->store->load_sample_now(*pins_, *region) == 0) ++failed;
  }
  return failed;
}

void SfeSynthState::prefetch_later(std::span<const std::uint32_t> events) {
  if (pins_ != nullptr) pins_->store->queue_ahead(*pins_, needed_regions(events));
}

void SfeSynthState::render(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  for (SfeVoice& voice : voices_) {
    // Voices add to the block, which is why it is cleared first; one that ends during the call
    // frees itself.
    if (!voice.idle()) voice.render(out, model_.samples, rate_);
  }
}

}  // namespace corvalen::soundfont_engine
