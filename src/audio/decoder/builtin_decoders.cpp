// The decoders this build plays. No file decoder is registered yet: until
// the sampled, MIDI and tracker decoders add their entries, every file is
// an unrecognized audio format.
#include "audio/decoder/decoder_factory.hpp"

namespace corvalen::audio {

const DecoderFactory& DecoderFactory::built_in() {
  static const DecoderFactory factory;
  return factory;
}

}  // namespace corvalen::audio
