// Ogg Vorbis music through libvorbisfile, with loop points from the
// comment header (LOOPSTART, LOOPLENGTH, LOOPEND) over the stream's length:
// the library's count, else the last page's granule position.
#pragma once

#include "audio/decoders/codec/codec_decoder.hpp"

namespace corvalen::audio {

// Type name "ogg".
class VorbisDecoder final : public CodecDecoder {
 public:
  VorbisDecoder();

 private:
  LoopWindow read_loop_points(std::span<const std::uint8_t> bytes, const CodecStream& stream) const override;
};

}  // namespace corvalen::audio
