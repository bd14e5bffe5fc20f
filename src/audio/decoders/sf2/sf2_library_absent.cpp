// The build without the SoundFont synthesiser library.
#include "audio/decoders/sf2/sf2_library_synth.hpp"

namespace corvalen::audio {

bool soundfont_library_available() { return false; }

AudioResult<std::unique_ptr<MidiSynth>> create_library_synth(const std::string&, std::uint32_t) {
  return std::unexpected(AudioError::decode("sf2 synth init failed: built without the SoundFont library"));
}

}  // namespace corvalen::audio
