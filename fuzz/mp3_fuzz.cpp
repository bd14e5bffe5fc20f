// MPEG audio through Mp3Decoder, and the ID3 loop-tag reader alone: open,
// read to the end looping off and on, seek.
#include <cstddef>
#include <cstdint>

#include "audio/decoders/mp3/id3_loop_tags.hpp"
#include "audio/decoders/mp3/mp3_decoder.hpp"
#include "sampled_decoder_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvalen;
  const std::span<const std::uint8_t> bytes(data, size);
  audio::read_id3_loop_tags(bytes, 0);
  audio::Mp3Decoder decoder;
  if (decoder.open(audio::Bytes(bytes.begin(), bytes.end()))) fuzz::check_decoder(decoder, size);
  return 0;
}
