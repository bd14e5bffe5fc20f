// The constructors through which the decoder factory gets a MIDI decoder.
// Until the SoundFont engine lands, a configured SoundFont plays through
// the FM synthesiser as well.
#pragma once

#include <memory>

#include "audio/decoder/audio_settings.hpp"
#include "audio/decoder/decoder.hpp"

namespace corvalen::audio {

// A MIDI decoder on the FM synthesiser at 44100 Hz; with `resampled`, inside
// a cubic Resampler, which offers it the pitch as its tempo.
std::unique_ptr<Decoder> create_fm_midi_decoder(bool resampled);

// The SoundFont back-ends in order, then FM. Without SoundFont playback
// ("Fluidsynth" clear) or without a SoundFont path the file system is not
// touched.
std::unique_ptr<Decoder> create_soundfont_midi_decoder(const AudioSettings& settings, bool resampled);

}  // namespace corvalen::audio
