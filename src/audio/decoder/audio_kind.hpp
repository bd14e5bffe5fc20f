// What an audio file is, decided from its first bytes only, never from its
// name. Sniffing looks at fixed offsets and, for MPEG audio, at frame
// headers starting within the first 4096 bytes; it allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace corvalen::audio {

enum class AudioKind : std::uint8_t {
  Midi,  // Standard MIDI File
  Opus,  // Ogg Opus
  Vorbis,  // Ogg Vorbis
  Riff,  // WAV
  Form,  // AIFF
  Flac,
  Wma,  // ASF container
  Tracker,  // XM, IT, S3M, MOD
  Mpeg,  // MP3
  Unknown,
};

inline constexpr std::size_t kAudioKindCount = 10;

AudioKind detect_audio_kind(std::span<const std::uint8_t> data);

// An MPEG audio frame header at the start of the data (at least 4 bytes
// are needed); the frame length counts the header.
struct MpegFrameCheck {
  bool valid = false;
  std::uint64_t frame_length = 0;

  friend bool operator==(const MpegFrameCheck&, const MpegFrameCheck&) = default;
};
MpegFrameCheck looks_like_mpeg(std::span<const std::uint8_t> data);

// The channel count of a MOD signature ("M.K.", "8CHN", "32CH", ...); none
// for any other tag.
std::optional<std::uint16_t> mod_channel_count(std::span<const std::uint8_t, 4> tag);

}  // namespace corvalen::audio
