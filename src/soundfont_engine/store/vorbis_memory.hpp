// One compressed sample of an SF3 font read with the Ogg Vorbis file
// decoder straight from the mapped file: its length when it opens, and its
// frames decoded into a 16-bit range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace corvalen::soundfont_engine {

// The PCM frames of a mono Ogg Vorbis stream of 1..0x3FFFFFFE frames;
// none for anything else.
std::optional<std::uint32_t> vorbis_sample_frames(const std::uint8_t* data, std::size_t size);

class MonoVorbis;

// A sample decoded into `out` (room for `frames` frames) a piece at a
// time. A gap in the stream is skipped.
class VorbisSampleDecoder {
 public:
  VorbisSampleDecoder(const std::uint8_t* data, std::size_t size, std::int16_t* out, std::uint32_t frames);
  VorbisSampleDecoder(const VorbisSampleDecoder&) = delete;
  VorbisSampleDecoder& operator=(const VorbisSampleDecoder&) = delete;
  ~VorbisSampleDecoder();

  // Decodes about `frames` more; true once the sample is complete, or
  // failed.
  bool step(std::uint32_t frames);
  // Exactly the sample's frames arrived without an error.
  bool whole() const { return !failed_ && done_ == frames_; }

 private:
  std::unique_ptr<MonoVorbis> vorbis_;  // at a fixed address: the decoder reads through it
  std::int16_t* out_;
  std::uint32_t frames_;
  std::uint32_t done_ = 0;
  bool failed_ = false;
  bool ended_ = false;
};

// Decodes into `out` (room for `frames` frames) at once; true when exactly
// that many arrived without an error.
bool decode_vorbis_sample(const std::uint8_t* data, std::size_t size, std::int16_t* out, std::uint32_t frames);

}  // namespace corvalen::soundfont_engine
