// What the sampled decoders that play a file up to its loop end share (the
// codec-library decoders and the WAV, AIFF and FLAC decoder): the loop
// window read at open, fills that stop at the loop end, seeks from the start
// where 0 stands for the loop start, and the endless silence an empty loop
// window plays once a seek lands in it. A decoder supplies its source's
// fill and seek.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "audio/decoder/decoder_base.hpp"
#include "audio/decoder/loop_window.hpp"
#include "audio/decoders/codec/codec_stream.hpp"

namespace corvalen::audio {

class LoopedDecoder : public DecoderBase {
 public:
  // Zeros (whole frames of the format's channels) while silent, 0 once
  // finished, else the source's fill of at most INT32_MAX bytes.
  std::int32_t fill(std::span<std::uint8_t> out) final;
  bool rewind() final { return seek(0, vfs::SeekFrom::Start); }
  // Frames from the start only: not finished afterwards, and silent from
  // then on when the loop window is empty.
  bool seek(std::int64_t offset, vfs::SeekFrom origin) final;
  bool is_finished() const final { return finished_ && !silent_; }

  const LoopWindow& loop_points() const { return loop_; }

 protected:
  explicit LoopedDecoder(std::string_view type_name) : DecoderBase(type_name) {}

  // The source's part of a fill: bytes written, -1 without a source.
  virtual std::int32_t fill_source(std::span<std::uint8_t> out) = 0;
  // The source's part of a seek to frame `target`: whether it was taken.
  virtual bool seek_source(std::uint64_t target) = 0;

  // A play from the start: not finished, no loop counted.
  void restart();
  // The loop window of a file just opened; the silence of an empty one
  // ends.
  void use_loop(LoopWindow loop);
  // The end of the play was reached.
  void finish() { finished_ = true; }
  // One fill from a codec stream, up to the loop end when there is one;
  // bytes written. The end of the stream or of the window finishes the
  // play.
  std::size_t decode_to_loop_end(CodecStream& stream, std::span<std::uint8_t> out);

  LoopWindow loop_;

 private:
  bool silent_ = false;
  bool finished_ = false;
};

}  // namespace corvalen::audio
