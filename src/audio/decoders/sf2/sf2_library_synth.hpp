// The platform's SoundFont synthesiser library (FluidSynth) as a MIDI
// decoder's back-end ("fluidsynth"): it takes the SoundFont 2 fonts our own
// engine refuses. A build without the library answers every request with
// an error, and SoundFonts then play through the engine or not at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/decoder/audio_error.hpp"
#include "audio/midi/midi_synth.hpp"

namespace corvalen::audio {

// Whether this build carries the library.
bool soundfont_library_available();

// A synthesiser with the font at `path` loaded, at `rate` clamped to
// 16000..192000. Decode "sf2 open failed: {}" when the file cannot be
// opened, "sf2 parse failed: {}" when the library refuses it, "sf2 synth
// init failed: {}" when no synthesiser can be made.
AudioResult<std::unique_ptr<MidiSynth>> create_library_synth(const std::string& path, std::uint32_t rate);

}  // namespace corvalen::audio
