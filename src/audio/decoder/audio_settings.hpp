// The audio part of the user's settings, held by the mixer and copied into
// every audio service. The MIDI factory reads the SoundFont path and the
// "Fluidsynth" flag; the other two flags are carried for the host.
#pragma once

#include <cstdint>
#include <string>

namespace corvalen::audio {

struct AudioSettings {
  std::string soundfont;  // a path; empty = none ("Soundfont")
  std::int32_t music_volume = 100;  // 0..100 ("MusicVolume")
  std::int32_t sound_volume = 100;  // 0..100 ("SoundVolume")
  bool fluidsynth = true;  // "Fluidsynth"
  bool wildmidi = true;  // "WildMidi"
  bool native_midi = false;  // "NativeMidi"

  friend bool operator==(const AudioSettings&, const AudioSettings&) = default;
};

}  // namespace corvalen::audio
