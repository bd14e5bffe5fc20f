// The constructors through which the decoder factory gets a MIDI decoder:
// a configured SoundFont plays through our engine, else through the
// SoundFont library, else the FM synthesiser plays.
#pragma once

#include <memory>

#include "audio/decoder/audio_settings.hpp"
#include "audio/decoder/decoder.hpp"

namespace corvalen::audio {

// A MIDI decoder on the FM synthesiser at 44100 Hz; with `resampled`, inside
// a cubic Resampler, which offers it the pitch as its tempo.
std::unique_ptr<Decoder> create_fm_midi_decoder(bool resampled);

// The SoundFont engine (fonts cached across songs), the SoundFont library,
// then FM; a back-end that fails is passed over silently. Without SoundFont playback
// ("Fluidsynth" clear) or without a SoundFont path the file system is not
// touched.
std::unique_ptr<Decoder> create_soundfont_midi_decoder(const AudioSettings& settings, bool resampled);

}  // namespace corvalen::audio
