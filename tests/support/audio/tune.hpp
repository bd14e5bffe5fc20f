// Tunes for music that should sound like music (the demo game's): notes
// of a sine and its octave with soft edges, the right side a little softer
// than the left.
#pragma once

#include <cstdint>
#include <span>

#include "support/audio/wav.hpp"

namespace corvalen::test {

struct Note {
  double frequency = 440.0;  // Hz; 0 is a rest
  double seconds = 0.5;
};

// Stereo at `rate`, the notes one after another.
WavSound tune(std::uint32_t rate, std::span<const Note> notes);

// The demo game's title music: 6 s at 44100 Hz, a rising phrase of 2 s and
// a 4 s one that loops.
WavSound dawn_tune();

}  // namespace corvalen::test
