/*
 * Turns MIDI messages into changes of channel and voice state, and that state into 16-bit stereo
 * samples. Notes choose a patch from the bank and start a voice; controllers either reach the
 * sounding voices at once or, like volume and pan, are read when the next block is rendered.
 * Rendering sums the voices of all channels into mix_, passes the sum through the knee and drops
 * the voices that have finished. Messages therefore take effect at block boundaries, and the
 * caller sets their timing by how many frames it renders between them.
 */
#include "audio/midi/synth/fm_midi_synth.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/midi/synth/fm_tables.hpp"
#include "lcf/arith.hpp"
#include "lcf/soft_knee.hpp"

namespace corvalen::audio {
namespace {

constexpr std::size_t kReservedFrames = 64;
constexpr std::uint8_t kDrumChannel = 9;
// (Z - 1) / 16382 of a quarter turn: the pan law's angle step.
constexpr double kPanAngleStep = 0.00009588550401629206;
// The mix's full scale, and one mix unit as a level. A loud note peaks near
// 4,000 at the channels' default volume: the channel gains are the
// headroom, and the knee takes what a dense song piles up.
constexpr float kMixScale = 32767.0f;
constexpr float kMixUnit = 1.0f / kMixScale;

// FmChannel has no default constructor, so the index pack builds each element with its home bank;
// index 9 gets the drum bank.
std::array<FmChannel, 16> make_channels() {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<FmChannel, 16>{FmChannel(I == kDrumChannel ? kFmDrumBank : kFmMelodicBank)...};
  }(std::make_index_sequence<16>{});
}

// Each helper replaces one 7-bit half and keeps the other: msb(12800, 64) is 8192, and lsb(8192,
// 5) is 8197.
std::int32_t msb(std::int32_t value, std::uint8_t byte) { return byte << 7 | (value & 0x7F); }
std::int32_t lsb(std::int32_t value, std::uint8_t byte) { return (value & ~0x7F) | byte; }

// The channel's pan X and the master balance W applied to a voice's pan P.
std::int64_t panned(std::int64_t p, std::int64_t x, std::int64_t w) {
  // Below the centre the pan is scaled towards 0, above it towards 16383. For a centred voice, x =
  // 4096 gives 4096 and x = 12288 gives 4096 + 8192 = 12288. The balance then does the same to the
  // result.
  const std::int64_t y = x > 8192 ? p * (16384 - x) / 8192 + (2 * x - 16384) : p * x / 8192;
  return w <= 8192 ? y * w / 8192 : y * (16384 - w) / 8192 + (2 * w - 16384);
}

std::int32_t side_gain(std::int32_t velocity, double amplitude) {
  // The product is formed in 64 bits and saturated before the shift, so a large gain cannot
  // overflow. A velocity of 128 gives the amplitude back unchanged.
  const std::int64_t scaled = std::int64_t{velocity} * lcf::saturating_cast<std::int32_t>(amplitude);
  return lcf::saturating_cast<std::int32_t>(scaled) >> 7;
}

bool matches(std::span<const std::uint8_t> bytes, std::initializer_list<int> pattern) {
  // -1 in the pattern matches any byte.
  if (bytes.size() != pattern.size()) return false;
  std::size_t i = 0;
  for (const int want : pattern) {
    if (want >= 0 && bytes[i] != want) return false;
    ++i;
  }
  return true;
}

}  // namespace

FmMidiSynth::FmMidiSynth(FmInstrumentBank bank, std::uint32_t rate)
    : channels_(make_channels()), bank_(std::move(bank)), rate_(rate) {
  fm_tables();  // built here, on the control thread, never first in a render
  mix_.reserve(2 * kReservedFrames);
  // Needed after construction too: a channel's pitch_factor starts at 0 until update_pitch() has
  // run.
  reset_channels();
}

// Released and silenced voices count as well, until a render finds them finished.
std::size_t FmMidiSynth::voice_count() const {
  std::size_t count = 0;
  for (const FmChannel& channel : channels_) count += channel.voices.size();
  return count;
}

void FmMidiSynth::silence_all() {
  for (FmChannel& channel : channels_)
    for (FmVoice& voice : channel.voices)
      if (voice.key_state != FmKeyState::Silenced) voice.silence(true);
}

// Leaves the voices in place. Tuning and master pitch are set before reset_controllers(), because
// that recomputes the pitch from them and passes it to voices still sounding.
void FmMidiSynth::reset_channels() {
  sound_off_timer_ = -1.0f;
  master_volume_ = 16383;
  master_balance_ = 8192;
  master_fine_tuning_ = 8192;
  master_coarse_tuning_ = 8192;
  master_pitch_ = 1.0f;
  for (FmChannel& channel : channels_) {
    channel.program = channel.default_bank << 7;
    channel.bank = channel.default_bank;
    channel.panpot = 8192;
    channel.volume = 12800;
    channel.fine_tuning = 8192;
    channel.coarse_tuning = 8192;
    channel.pressure_lfo_hz = 3.0f;
    channel.modulation_lfo_hz = 3.0f;
    channel.master_pitch = 1.0f;
    channel.mono = false;
    channel.system_mode = 0;
    channel.reset_controllers();
  }
}

void FmMidiSynth::reset() {
  // Drops the voices outright with no fade, unlike system_on() and message 0xFF, which silence
  // them and let rendering finish them.
  for (FmChannel& channel : channels_) channel.voices.clear();
  reset_channels();
}

void FmMidiSynth::system_on(std::uint8_t mode) {
  silence_all();
  reset_channels();
  // Set last, because reset_channels() puts the mode back to 0.
  for (FmChannel& channel : channels_) channel.system_mode = mode;
}

void FmMidiSynth::update_master_pitch() {
  const auto mp = static_cast<float>(
      std::pow(2.0, (master_fine_tuning_ - 8192) / 9830400.0 + (master_coarse_tuning_ - 8192) / 153600.0));
  // Channels are retuned only when the factor really changes; reset_channels() keeps this cached
  // value in step by setting 1.0 along with the centred tunings.
  if (mp == master_pitch_) return;
  master_pitch_ = mp;
  for (FmChannel& channel : channels_) {
    channel.master_pitch = mp;
    channel.update_pitch();
  }
}

void FmMidiSynth::handle_message(std::uint8_t status, std::uint8_t d1, std::uint8_t d2) {
  d1 &= 0x7F;
  d2 &= 0x7F;
  // 0xFF and 0xFE are taken before the low four bits are read as a channel number.
  if (status == 0xFF) {
    silence_all();
    reset_channels();
    return;
  }
  if (status == 0xFE) {
    sound_off_timer_ = 0.33f;
    return;
  }
  FmChannel& channel = channels_[status & 0x0F];
  const auto keyed = [&](auto action) {
    for (FmVoice& voice : channel.voices)
      if (voice.key == d1 && voice.key_state == FmKeyState::Held) action(voice);
  };
  switch (status & 0xF0) {
    case 0x80: keyed([](FmVoice& voice) { voice.key_off(); }); break;
    case 0x90:
      // A repeated key first releases its held voice, so a later note-off does not find two.
      // Velocity 0 stops here and so acts as a note-off.
      keyed([](FmVoice& voice) { voice.key_off(); });
      if (d2 != 0) note_on(channel, d1, d2);
      break;
    case 0xA0:
      keyed([&](FmVoice& voice) {
        voice.pressure = d2;
        voice.pressure_lfo_hz = channel.pressure_lfo_hz;
        voice.update_pressure_lfo();
      });
      break;
    case 0xB0: control_change(channel, d1, d2); break;
    // A bank select alone changes no sound; the bank takes effect with the next program change.
    // Bank 15488 and program 5 give 15488 * 128 + 5 = 1982469.
    case 0xC0: channel.program = channel.bank << 7 | d1; break;
    case 0xD0:
      if (channel.channel_pressure == d1) break;
      channel.channel_pressure = d1;
      for (FmVoice& voice : channel.voices) {
        // Released voices keep the pressure they had.
        if (voice.key_state != FmKeyState::Held) continue;
        voice.pressure = d1;
        voice.pressure_lfo_hz = channel.pressure_lfo_hz;
        voice.update_pressure_lfo();
      }
      break;
    case 0xE0:
      channel.pitch_bend = d2 << 7 | d1;
      channel.update_pitch();
      break;
    default: break;
  }
}

void FmMidiSynth::note_on(FmChannel& channel, std::uint8_t key, std::uint8_t velocity) {
  if (channel.mono)
    for (FmVoice& voice : channel.voices)
      if (voice.key_state != FmKeyState::Silenced) voice.silence(true);
  const FmPatch* patch = nullptr;
  std::int32_t sounding_key = key;
  std::int32_t panpot = 8192;
  std::int32_t assign = 0;
  float pitch_factor = channel.pitch_factor;
  if (channel.is_drum()) {
    // The key holds the low 14 bits of the program above the 7-bit note: program number 8 with
    // bank LSB 0 and note 36 gives 8 * 128 + 36 = 1060. The lookups go from specific to general:
    // without the bank LSB, then the note alone, then the fall-back.
    const std::int32_t x = ((channel.program << 7) & 0x1FFF80) | key;
    const FmDrumPatch* drum = bank_.drum(x);
    if (drum == nullptr) drum = bank_.drum(x & 0x3FFF);
    if (drum == nullptr) drum = bank_.drum(key);
    if (drum == nullptr) drum = bank_.drum(-1);
    if (drum == nullptr) return;
    patch = &drum->patch;
    sounding_key = drum->key;
    panpot = drum->panpot;
    assign = drum->assign;
    // A drum starts at its own pitch, without the bend and tuning the channel has at that moment.
    pitch_factor = 1.0f;
  } else {
    patch = bank_.melodic(channel.program);
    // Falls back to the same program number without its bank, 1982469 becoming 5, and then to the
    // default patch.
    if (patch == nullptr) patch = bank_.melodic(channel.program & 0x7F);
    if (patch == nullptr) patch = bank_.melodic(-1);
    if (patch == nullptr) return;
  }
  // Voices sharing a non-zero assign number cut each other off. This runs before the new voice
  // gets its number, or the note would silence itself.
  if (assign != 0)
    for (FmVoice& voice : channel.voices)
      if (voice.assign == assign) voice.silence(false);
  FmVoice& voice = channel.add_voice();
  // Velocity 0 never gets here, so the value passed is 2 to 128.
  voice.start(*patch, sounding_key, key, velocity + 1);
  voice.pitch_factor = pitch_factor;
  voice.panpot = panpot;
  voice.assign = assign;
  if (channel.freeze != 0) voice.set_freeze(channel.freeze);
  // The new voice takes over the pedals and wheels already in use. Sostenuto is left out: it
  // applies only to voices present when controller 66 arrives.
  if (channel.damper != 0) {
    voice.damper = channel.damper;
    voice.update_hold();
  }
  if (channel.modulation_depth != 0) {
    voice.modulation = channel.voice_modulation();
    voice.modulation_lfo_hz = channel.modulation_lfo_hz;
  }
  if (channel.channel_pressure != 0) {
    voice.pressure = channel.channel_pressure;
    voice.pressure_lfo_hz = channel.pressure_lfo_hz;
  }
}

void FmMidiSynth::bank_select(FmChannel& channel, std::uint8_t value) {
  // Mode 1 ignores bank selects. Mode 3 accepts one only if it keeps the channel on its side, drum
  // or melodic.
  if (channel.system_mode == 1) return;
  const std::int32_t selected = msb(channel.bank, value);
  if (channel.system_mode == 3) {
    if (((channel.bank >> 7) == 120) == (value == 120)) channel.bank = selected;
  } else if ((channel.system_mode == 4 && value == 127) || channel.default_bank == kFmDrumBank) {
    // 0x3C00 is 120 << 7, the drum bank; the bank's low 7 bits are kept. Outside modes 1 and 3,
    // the home drum channel ends up here whatever value is sent.
    channel.bank = (channel.bank & 0x7F) | 0x3C00;
  } else {
    channel.bank = selected;
  }
}

void FmMidiSynth::data_entry(FmChannel& channel, std::uint8_t controller, std::uint8_t value) {
  std::int32_t* parameter = nullptr;
  // An rpn of 16383, set by a reset or by choosing an NRPN, matches no case, so data entry then
  // changes nothing.
  switch (channel.rpn) {
    case 0: parameter = &channel.pitch_bend_sensitivity; break;
    case 1: parameter = &channel.fine_tuning; break;
    case 2: parameter = &channel.coarse_tuning; break;
    case 5: parameter = &channel.modulation_depth_range; break;
    default: return;
  }
  switch (controller) {
    // With rpn 0 at 256, a value of 12 gives 1536, which update_pitch() turns into an octave at
    // full bend.
    case 6: *parameter = msb(*parameter, value); break;
    case 38: *parameter = lsb(*parameter, value); break;
    case 96: *parameter = std::min(*parameter + 1, 16383); break;
    // Controller 97, the only other one control_change() sends here.
    default: *parameter = std::max(*parameter - 1, 0); break;
  }
  if (channel.rpn == 5)
    channel.update_modulation();
  else
    channel.update_pitch();
}

void FmMidiSynth::control_change(FmChannel& channel, std::uint8_t controller, std::uint8_t value) {
  const auto all_notes_off = [&] {
    // Goes through key_off() for held voices only, whereas controller 120 silences released ones
    // too.
    for (FmVoice& voice : channel.voices)
      if (voice.key_state == FmKeyState::Held) voice.key_off();
  };
  switch (controller) {
    case 0:
    case 32: bank_select(channel, value); break;
    case 1: channel.modulation_depth = msb(channel.modulation_depth, value); channel.update_modulation(); break;
    case 33: channel.modulation_depth = lsb(channel.modulation_depth, value); channel.update_modulation(); break;
    case 6:
    case 38:
    case 96:
    case 97: data_entry(channel, controller, value); break;
    // Volume, pan and expression are only stored; render_frames() reads them for each block, so
    // sounding notes follow them.
    case 7: channel.volume = msb(channel.volume, value); break;
    case 39: channel.volume = lsb(channel.volume, value); break;
    case 10: channel.panpot = msb(channel.panpot, value); break;
    case 42: channel.panpot = lsb(channel.panpot, value); break;
    case 11: channel.expression = msb(channel.expression, value); break;
    case 43: channel.expression = lsb(channel.expression, value); break;
    case 64:
      if (channel.damper == value) break;
      channel.damper = value;
      for (FmVoice& voice : channel.voices) {
        voice.damper = value;
        voice.update_hold();
      }
      break;
    case 66:
      channel.sostenuto = value;
      for (FmVoice& voice : channel.voices) {
        voice.sostenuto = value;
        voice.update_hold();
      }
      break;
    case 69:
      if (channel.freeze == value) break;
      channel.freeze = value;
      for (FmVoice& voice : channel.voices) voice.set_freeze(value);
      break;
    case 98: channel.nrpn = lsb(channel.nrpn, value); channel.rpn = 16383; break;
    case 99: channel.nrpn = msb(channel.nrpn, value); channel.rpn = 16383; break;
    // The number arrives in halves. From 16383, controller 101 with 0 gives 127, which selects
    // nothing, and controller 100 with 0 then gives 0, the bend range.
    case 100: channel.rpn = lsb(channel.rpn, value); channel.nrpn = 16383; break;
    case 101: channel.rpn = msb(channel.rpn, value); channel.nrpn = 16383; break;
    case 120:
      for (FmVoice& voice : channel.voices)
        if (voice.key_state != FmKeyState::Silenced) voice.silence(true);
      break;
    case 121: channel.reset_controllers(); break;
    case 123:
    case 124:
    case 125: all_notes_off(); break;
    case 126:
    case 127:
      all_notes_off();
      channel.mono = controller == 126;
      break;
    default: break;
  }
}

void FmMidiSynth::handle_sysex(std::span<const std::uint8_t> bytes) {
  constexpr int any = -1;
  if (bytes.size() == 6 && matches(bytes, {0xF0, 0x7E, 0x7F, 0x09, any, 0xF7})) {
    if (bytes[4] == 0x01) system_on(1);
    if (bytes[4] == 0x02 || bytes[4] == 0x03) system_on(2);
  } else if (matches(bytes, {0xF0, 0x7F, 0x7F, 0x04, any, any, any, 0xF7})) {
    // The low 7 bits come first: bytes 0x00 and 0x40 give 8192, the centre for balance and tuning.
    const std::int32_t value = (bytes[6] & 0x7F) << 7 | (bytes[5] & 0x7F);
    switch (bytes[4]) {
      case 0x01: master_volume_ = value; break;
      case 0x02: master_balance_ = value; break;
      case 0x03: master_fine_tuning_ = value; update_master_pitch(); break;
      case 0x04: master_coarse_tuning_ = value; update_master_pitch(); break;
      default: break;
    }
  } else if (matches(bytes, {0xF0, 0x43, any, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}) && (bytes[2] & 0xF0) == 0x10) {
    system_on(4);
  } else if (matches(bytes, {0xF0, 0x41, any, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})) {
    system_on(3);
  } else if (matches(bytes, {0xF0, 0x41, any, 0x42, 0x12, 0x40, any, 0x15, any, any, 0xF7}) &&
             (bytes[2] & 0xF0) == 0x10 && (bytes[6] & 0xF0) == 0x10) {
    FmChannel& channel = channels_[bytes[6] & 0x0F];
    channel.bank = bytes[8] == 0 ? kFmMelodicBank : kFmDrumBank;
    // Written straight into the program, so the switch needs no program change. default_bank stays
    // as it was, so the next reset undoes it.
    channel.program = channel.bank << 7;
  }
}

std::int32_t FmMidiSynth::render(std::span<std::uint8_t> out) {
  const std::size_t frames = out.size() / 4;
  if (frames == 0) return 0;
  // Stays within the reserved memory up to 64 frames; a longer block may allocate.
  mix_.resize(2 * frames);
  render_frames(mix_);
  for (std::size_t i = 0; i < 2 * frames; ++i) {
    // The narrowing to 16 bits has no clamp of its own, so it relies on the knee's result staying
    // within -1 to 1.
    const float level = lcf::synth_knee(static_cast<float>(mix_[i]) * kMixUnit) * kMixScale;
    const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(level));
    out[2 * i] = static_cast<std::uint8_t>(sample);
    out[2 * i + 1] = static_cast<std::uint8_t>(sample >> 8);
  }
  return static_cast<std::int32_t>(frames * 4);
}

void FmMidiSynth::render_frames(std::span<std::int32_t> mix) {
  const std::size_t n = mix.size() / 2;
  // mix_ keeps the last block's samples when resized, so they must be cleared.
  std::ranges::fill(mix, 0);
  // Exactly 0 means run out and negative means off. The countdown stops at 0, so the voices are
  // silenced in the render after the one that reaches it.
  if (sound_off_timer_ == 0.0f) {
    silence_all();
    sound_off_timer_ = -1.0f;
  } else if (sound_off_timer_ > 0.0f) {
    sound_off_timer_ = std::max(0.0f, sound_off_timer_ - static_cast<float>(n) / static_cast<float>(rate_));
  }
  const std::int64_t master = 8192 * std::int64_t{master_volume_} / 16384;
  const auto r = static_cast<float>(rate_);
  for (FmChannel& channel : channels_) {
    if (channel.voices.empty()) continue;
    // Squaring g makes half the volume a quarter of the gain. With volume, expression and master
    // at 16383, master is 8191, g about 0.5 and the gain about 4095; at the default volume of
    // 12800 it is about 2500.
    const double g = static_cast<double>(channel.volume) * master * channel.expression / (16383.0 * 16383.0 * 16383.0);
    const double gain = g * g * 16383.0;
    for (FmVoice& voice : channel.voices) {
      const std::int64_t z = panned(voice.panpot, channel.panpot, master_balance_);
      // Equal-power panning: a centred z of 8192 gives 45 degrees and about 0.707 on both sides,
      // while 16383 gives a quarter turn, all right.
      const double angle = z <= 1 ? 0.0 : static_cast<double>(z - 1) * kPanAngleStep;
      const std::int32_t left = side_gain(voice.velocity, std::cos(angle) * gain);
      const std::int32_t right = side_gain(voice.velocity, std::sin(angle) * gain);
      // set_rate() only stores the number, so sounding voices move to a new rate here, before they
      // render.
      if (voice.rate != r) voice.update_rate(r);
      voice.render(mix.data(), n, left, right);
    }
    // Erased after rendering, so a voice's last samples are heard; the order add_voice() depends
    // on is kept.
    std::erase_if(channel.voices, [](const FmVoice& voice) { return voice.finished(); });
  }
}

}  // namespace corvalen::audio
