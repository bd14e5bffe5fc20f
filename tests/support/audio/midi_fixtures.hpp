// The MIDI fixtures, written by the SMF builder: the songs the synthesiser
// goldens play, the tour of the sound set, the dense song of the benchmark
// and the demo game's village music. All at 480 ticks a quarter note.
#pragma once

#include <vector>

#include "support/audio/sampled_fixtures.hpp"
#include "support/audio/tag_builders.hpp"

namespace corvalen::test {

// A piano: a chord, another under the held damper, the pedal released, a
// third chord bent up a whole tone and back. 2 s.
ByteVector piano_chords_with_pedal_and_bend();
// Channel 9: kicks, snares and toms, with open hi-hats that the closed and
// pedal ones cut off, and a crash. 2 s.
ByteVector drum_kit_hihat_cuts();
// Two notes of intro, a controller-111 loop marker, two notes of loop: the
// loop is the second half second of a one-second song.
ByteVector loop_marker_song();
// Every program at keys 48, 60 and 72, then every drum key 35..81.
ByteVector fm_tour();
// 16 channels for 8 s: chords struck twice a bar under the damper on 14,
// a bass line and the drums, looping from the second bar.
ByteVector dense_song();
// A battle theme at full volume and expression: eight melodic channels
// (lead, brass, strings, bass, distortion guitar, piano, organ, trumpet)
// at velocities 100..127 over a drum part of 16th hi-hats, snares, crashes
// and toms at 127 (the FM kit's noisiest patches). 6.4 s at 150 beats a
// minute.
ByteVector loud_dense_song();
// Its drum part alone.
ByteVector drum_groove();
// The demo's village music: melody, bass, drums, a tempo change and a loop
// marker after the intro.
ByteVector village_song();

// "fm_tour.mid", "dense.mid", "loud.mid" and "drums.mid".
std::vector<NamedFixture> midi_fixtures();

}  // namespace corvalen::test
