// The tracker-module fixtures, written by the module builders: one song of
// each format for the goldens and the audio tool, the demo game's garden
// music and the dense song of the benchmark.
#pragma once

#include <vector>

#include "support/audio/sampled_fixtures.hpp"
#include "support/audio/tag_builders.hpp"

namespace corvalen::test {

// Four channels: an arpeggiated square over a sine bass and melody, with
// volume changes.
ByteVector arpeggio_mod();
// Volume slides up and down and a tone portamento between two notes, with
// a tempo change.
ByteVector slides_s3m();
// An instrument with a sustained volume envelope and fade-out over a
// ping-pong loop, released by note offs, beside a plain square.
ByteVector envelope_xm();
// Two instruments and their samples, the pattern packed with channel masks
// that are remembered and values that are reused.
ByteVector masks_it();
// The demo's garden music: four channels, the enveloped ping-pong
// instrument, two patterns, restarting at the second.
ByteVector garden_xm();
// 32 channels that all play for the whole song, with slides and vibrato.
ByteVector dense_xm();

// "arpeggio.mod", "slides.s3m", "envelope.xm" and "masks.it".
std::vector<NamedFixture> module_fixtures();

}  // namespace corvalen::test
