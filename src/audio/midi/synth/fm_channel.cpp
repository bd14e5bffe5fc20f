/*
 * Turns a channel's controller values into the pitch factor and modulation depth of its voices.
 * The update methods read the channel's fields, so a caller stores the new value first and then
 * calls them. A voice from add_voice() has none of these values until the caller copies them in.
 */
#include "audio/midi/synth/fm_channel.hpp"

#include <algorithm>
#include <cmath>

namespace corvalen::audio {

FmChannel::FmChannel(std::int32_t home_bank)
    : default_bank(home_bank), program(home_bank << 7), bank(home_bank) {
  voices.reserve(kFmVoicesPerChannel);
}

std::int32_t FmChannel::voice_modulation() const {
  const auto depth = static_cast<float>(static_cast<double>(modulation_depth_range) * modulation_depth / 2097024.0);
  return static_cast<std::int32_t>(depth * 64.0f);
}

void FmChannel::update_pitch() {
  // At sensitivity 256, a bend of 0 gives -256 * 8192 / 12582912, a sixth of an octave or two
  // semitones down.
  const double exponent = static_cast<double>(pitch_bend_sensitivity) * (pitch_bend - 8192) / 12582912.0 +
                          (fine_tuning - 8192) / 9830400.0 + (coarse_tuning - 8192) / 153600.0;
  const auto factor = static_cast<float>(std::pow(2.0, exponent) * master_pitch);
  if (factor == pitch_factor) return;
  pitch_factor = factor;
  for (FmVoice& voice : voices) voice.set_pitch_factor(factor);
}

void FmChannel::update_modulation() {
  const std::int32_t depth = voice_modulation();
  for (FmVoice& voice : voices) {
    voice.modulation = depth;
    voice.modulation_lfo_hz = modulation_lfo_hz;
    voice.update_modulation_lfo();
  }
}

void FmChannel::reset_controllers() {
  expression = 16383;
  channel_pressure = 0;
  pitch_bend = 8192;
  pitch_bend_sensitivity = 256;
  // The computed factor is above 0, so this makes update_pitch() reach every voice even when the
  // pitch is unchanged.
  pitch_factor = 0.0f;
  update_pitch();
  modulation_depth = 0;
  modulation_depth_range = 64;
  update_modulation();
  damper = 0;
  sostenuto = 0;
  for (FmVoice& voice : voices) {
    voice.sostenuto = 0;
    voice.update_hold();
  }
  freeze = 0;
  rpn = 16383;
  nrpn = 16383;
}

FmVoice& FmChannel::add_voice() {
  if (voices.size() >= kFmVoicesPerChannel) {
    auto victim = std::ranges::find_if(voices, [](const FmVoice& v) { return v.key_state != FmKeyState::Held; });
    // Erasing keeps the rest in start order but invalidates references to voices.
    voices.erase(victim == voices.end() ? voices.begin() : victim);
  }
  return voices.emplace_back();
}

}  // namespace corvalen::audio
