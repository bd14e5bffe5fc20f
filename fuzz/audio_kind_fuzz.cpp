// Audio sniffing on any bytes. The kind is one of the ten and the same on
// a second look; a file holding fewer than 4 bytes is unknown. The MPEG
// frame check at every offset of the first bytes either refuses or gives a
// frame length the header tables allow (4 up to 2881 bytes).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "audio/decoder/audio_kind.hpp"

namespace {

namespace audio = corvalen::audio;

// The longest frame: MPEG-2.5 Layer II at 160 kbit/s and 8000 Hz, padded.
constexpr std::uint64_t kLongestFrame = 2881;
constexpr std::size_t kCheckedOffsets = 64;

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const audio::AudioKind kind = audio::detect_audio_kind(bytes);
  require(static_cast<std::size_t>(kind) < audio::kAudioKindCount);
  require(audio::detect_audio_kind(bytes) == kind);
  if (size < 4) require(kind == audio::AudioKind::Unknown);

  for (std::size_t offset = 0; offset < std::min(size, kCheckedOffsets); ++offset) {
    const audio::MpegFrameCheck frame = audio::looks_like_mpeg(bytes.subspan(offset));
    if (frame.valid)
      require(frame.frame_length >= 4 && frame.frame_length <= kLongestFrame);
    else
      require(frame.frame_length == 0);
  }
  return 0;
}
