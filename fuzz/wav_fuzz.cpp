// WAV, AIFF and FLAC files through WavDecoder, and the readers of their
// loop points alone: open, read to the end looping off and on, seek.
#include <cstddef>
#include <cstdint>

#include "audio/decoders/wav/flac_metadata.hpp"
#include "audio/decoders/wav/riff_loop.hpp"
#include "audio/decoders/wav/wav_decoder.hpp"
#include "sampled_decoder_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvalen;
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto info = audio::scan_riff_loop_chunk(bytes); info && info->loop.has_loop && info->loop.loop_end >= 0) {
    fuzz::require(static_cast<std::int64_t>(info->loop.loop_start) <= info->loop.loop_end);
  }
  audio::read_flac_metadata(bytes);
  audio::WavDecoder decoder;
  if (decoder.open(audio::Bytes(bytes.begin(), bytes.end()))) fuzz::check_decoder(decoder, size);
  return 0;
}
