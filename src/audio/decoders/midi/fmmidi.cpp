/*
 * Accepts an output format only if the synthesiser can render it directly, changing nothing when
 * it refuses.
 */
#include "audio/decoders/midi/fmmidi.hpp"

namespace corvalen::audio {

bool FmMidi::set_format(AudioFormat wanted) {
  if (wanted.rate < 8000 || wanted.channels != 2 || wanted.sample_type != SampleFormat::S16) return false;
  synth_.set_rate(wanted.rate);
  return true;
}

}  // namespace corvalen::audio
