// The one decoder of RIFF WAVE, AIFF/AIFC and FLAC files, chosen by their
// first four bytes. Integer-PCM and float WAVE files and AIFF files are
// decoded whole into memory; FLAC and the other WAVE formats (ADPCM, A-law,
// mu-law) play through a codec stream. Loop points come from the WAVE
// sampler chunk, the AIFF sustain loop or the FLAC Vorbis comments; the
// loop surface is LoopedDecoder's.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "audio/decoder/loop_window.hpp"
#include "audio/decoders/codec/codec_stream.hpp"
#include "audio/decoders/codec/looped_decoder.hpp"
#include "audio/decoders/wav/pcm_track.hpp"

namespace corvalen::audio {

class WavDecoder final : public LoopedDecoder {
 public:
  WavDecoder() : LoopedDecoder("wav") {}

  // "wav", "aiff" or "flac" by the header; a failed open keeps the previous
  // source. Errors: "WAV/FLAC/AIFF: file too small", "WAV/FLAC/AIFF:
  // unrecognized header" (also the error text), the AIFF reader's and the
  // codec library's. Fills answer -1 without a source; a seek's target past
  // the end is taken and the next fill finishes.
  AudioResult<void> open(Bytes data) override;
  std::int64_t tell() const override;
  AudioFormat format() const override;
  bool set_format(AudioFormat) override { return false; }
  std::int32_t ticks() const override;

 private:
  struct Pcm {
    PcmTrack track;
    std::uint64_t position = 0;  // frames
  };

  AudioResult<void> open_wav(std::shared_ptr<const Bytes> bytes);
  AudioResult<void> open_aiff(const Bytes& bytes);
  AudioResult<void> open_flac(std::shared_ptr<const Bytes> bytes);
  std::int32_t fill_source(std::span<std::uint8_t> out) override;
  bool seek_source(std::uint64_t target) override;
  std::int32_t fill_pcm(Pcm& pcm, std::span<std::uint8_t> out);

  std::variant<std::monostate, Pcm, CodecStream> source_;
  std::uint64_t position_ = 0;  // frames
};

}  // namespace corvalen::audio
