// The one decoder of RIFF WAVE, AIFF/AIFC and FLAC files, chosen by their
// first four bytes. Integer-PCM and float WAVE files and AIFF files are
// decoded whole into memory; FLAC and the other WAVE formats (ADPCM, A-law,
// mu-law) play through a codec stream. Loop points come from the WAVE
// sampler chunk, the AIFF sustain loop or the FLAC Vorbis comments.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "audio/decoder/decoder_base.hpp"
#include "audio/decoder/loop_window.hpp"
#include "audio/decoders/codec/codec_stream.hpp"
#include "audio/decoders/wav/pcm_track.hpp"

namespace corvalen::audio {

class WavDecoder final : public DecoderBase {
 public:
  WavDecoder() : DecoderBase("wav") {}

  // "wav", "aiff" or "flac" by the header; a failed open keeps the previous
  // source. Errors: "WAV/FLAC/AIFF: file too small", "WAV/FLAC/AIFF:
  // unrecognized header" (also the error text), the AIFF reader's and the
  // codec library's.
  AudioResult<void> open(Bytes data) override;
  // -1 without a source; zeros for the whole buffer while silent.
  std::int32_t fill(std::span<std::uint8_t> out) override;
  bool rewind() override { return seek(0, vfs::SeekFrom::Start); }
  // Frames from the start only; a target past the end is taken and the
  // next fill finishes.
  bool seek(std::int64_t offset, vfs::SeekFrom origin) override;
  std::int64_t tell() const override;
  bool is_finished() const override { return finished_ && !silent_; }
  AudioFormat format() const override;
  bool set_format(AudioFormat) override { return false; }
  std::int32_t ticks() const override;

  const LoopWindow& loop_points() const { return loop_; }

 private:
  struct Pcm {
    PcmTrack track;
    std::uint64_t position = 0;  // frames
  };

  AudioResult<void> open_wav(std::shared_ptr<const Bytes> bytes);
  AudioResult<void> open_aiff(const Bytes& bytes);
  AudioResult<void> open_flac(std::shared_ptr<const Bytes> bytes);
  std::int32_t fill_pcm(Pcm& pcm, std::span<std::uint8_t> out);

  std::variant<std::monostate, Pcm, CodecStream> source_;
  LoopWindow loop_;
  std::uint64_t position_ = 0;  // frames
  bool silent_ = false;
  bool finished_ = false;
};

}  // namespace corvalen::audio
