// A decoded sound effect shared by the sound cache and every playback of
// it, and the decoder each playback reads it through with its own cursor.
// The PCM never changes after loading, so playbacks never copy it.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/decoder/decoder_base.hpp"

namespace corvalen::audio {

struct CachedSound {
  Bytes pcm;  // the whole sound as its decoder delivered it
  AudioFormat format;  // of pcm
  std::uint64_t last_used = 0;  // cache clock at loading or the last request
};

// Plays one CachedSound from its start. Positions (seek, tell) are byte
// offsets into the PCM; the format is the sound's and cannot be changed.
class MemoryPcmDecoder : public DecoderBase {
 public:
  explicit MemoryPcmDecoder(std::shared_ptr<const CachedSound> sound);

  // The sound is already decoded: the bytes are dropped unread.
  AudioResult<void> open(Bytes data) override;
  // Copies from the cursor on; the paused flag is not consulted.
  std::int32_t fill(std::span<std::uint8_t> out) override;
  bool rewind() override;
  // A target beyond the end is refused and leaves the cursor.
  bool seek(std::int64_t offset, vfs::SeekFrom origin) override;
  std::int64_t tell() const override;
  bool is_finished() const override;
  AudioFormat format() const override;
  bool set_format(AudioFormat wanted) override;
  std::int32_t ticks() const override;

 private:
  std::shared_ptr<const CachedSound> sound_;
  std::uint64_t cursor_ = 0;
};

}  // namespace corvalen::audio
