/*
 * Names the kind of an audio file by trying tests from strict to loose: magic bytes at offset 0,
 * then tracker signatures at fixed offsets, then an ID3 tag, and last a scan for MPEG frame
 * headers. The scan comes last because a header's few sync bits also turn up by chance in other
 * data. For the same reason it accepts a header only if the frame ends exactly at the end of the
 * data or at another valid header. Ogg data whose first packet is not recognised falls through to
 * the later tests.
 */
#include "audio/decoder/audio_kind.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace corvalen::audio {
namespace {

// The MPEG scan looks for a frame header starting in this many bytes.
constexpr std::size_t kMpegScanBytes = 4096;

// False when the text would run past the end, so callers may pass any offset. Testing the offset
// first keeps the subtraction from wrapping below zero.
bool has_at(std::span<const std::uint8_t> data, std::size_t offset, std::string_view text) {
  return offset <= data.size() && data.size() - offset >= text.size() &&
         std::memcmp(data.data() + offset, text.data(), text.size()) == 0;
}

// Bit rates in kbit/s by bit-rate index 1..14 (0, free format, and 15 are
// not accepted).
using BitRates = std::array<std::uint16_t, 14>;
constexpr BitRates kMpeg1Layer1 = {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
constexpr BitRates kMpeg1Layer2 = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr BitRates kMpeg1Layer3 = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr BitRates kMpeg2Layer1 = {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
constexpr BitRates kMpeg2Layer23 = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

constexpr std::uint8_t kMpeg1 = 3;
constexpr std::uint8_t kLayer1 = 3;
constexpr std::uint8_t kLayer2 = 2;

// Versions 2 and 0 share the second pair of tables, in which layers 2 and 3 have the same rates.
const BitRates& bit_rates(std::uint8_t version, std::uint8_t layer) {
  if (version == kMpeg1) return layer == kLayer1 ? kMpeg1Layer1 : layer == kLayer2 ? kMpeg1Layer2 : kMpeg1Layer3;
  return layer == kLayer1 ? kMpeg2Layer1 : kMpeg2Layer23;
}

// Takes index 0..2 only; looks_like_mpeg rejects 3, which would read past the table. Index 0 gives
// 44100, 22050 or 11025 for version 3, 2 or 0.
std::uint32_t sample_rate(std::uint8_t version, std::uint8_t index) {
  constexpr std::uint32_t kMpeg1Rates[] = {44100, 48000, 32000};
  const std::uint32_t base = kMpeg1Rates[index];
  return version == kMpeg1 ? base : version == 2 ? base / 2 : base / 4;
}

bool is_tracker(std::span<const std::uint8_t> data) {
  if (data.size() >= 60 && has_at(data, 0, "Extended Module:") && data[16] == ' ') return true;
  if (data.size() >= 192 && has_at(data, 0, "IMPM")) return true;
  if (data.size() >= 96 && has_at(data, 44, "SCRM")) return true;
  // The size test must come first: subspan<1080, 4> is undefined on shorter data.
  return data.size() >= 1084 && mod_channel_count(data.subspan<1080, 4>()).has_value();
}

bool mpeg_scan(std::span<const std::uint8_t> data) {
  // Needs at least 4 bytes, or the subtraction wraps; detect_audio_kind has returned before this
  // on less. The limit also keeps rest above 4 in the loop, so rest - 4 cannot wrap either.
  const std::size_t limit = std::min(data.size() - 4, kMpegScanBytes);
  for (std::size_t j = 0; j < limit; ++j) {
    const MpegFrameCheck frame = looks_like_mpeg(data.subspan(j));
    if (!frame.valid) continue;
    const std::size_t rest = data.size() - j;
    if (frame.frame_length == rest) return true;
    if (frame.frame_length <= rest - 4 && looks_like_mpeg(data.subspan(j + frame.frame_length)).valid) return true;
  }
  return false;
}

// The packet of an Ogg file's first page, by the fast checks that hold
// when the page has one segment and then by its segment table.
AudioKind ogg_kind(std::span<const std::uint8_t> data) {
  // One segment puts the packet at 27 + 1 = 28. Opus has its name right there, Vorbis a type byte
  // first, hence 29.
  if (data.size() >= 32 && has_at(data, 28, "Opus")) return AudioKind::Opus;
  if (data.size() > 32 && has_at(data, 29, "vorb")) return AudioKind::Vorbis;
  const std::size_t packet = 27 + static_cast<std::size_t>(data[26]);
  if (has_at(data, packet, "OpusHead")) return AudioKind::Opus;
  if (has_at(data, packet + 1, "vorbis")) return AudioKind::Vorbis;
  return AudioKind::Unknown;
}

}  // namespace

std::optional<std::uint16_t> mod_channel_count(std::span<const std::uint8_t, 4> tag) {
  struct Signature {
    std::string_view tag;
    std::uint16_t channels;
  };
  static constexpr Signature kSignatures[] = {
      {"M.K.", 4}, {"M!K!", 4}, {"FLT4", 4}, {"4CHN", 4}, {"2CHN", 2},  {"5CHN", 5},  {"6CHN", 6},
      {"7CHN", 7}, {"8CHN", 8}, {"9CHN", 9}, {"FLT8", 8}, {"CD81", 8},  {"OKTA", 8},  {"10CH", 10},
      {"12CH", 12}, {"16CH", 16}, {"20CH", 20}, {"24CH", 24}, {"28CH", 28}, {"32CH", 32},
  };
  for (const Signature& signature : kSignatures)
    if (std::memcmp(tag.data(), signature.tag.data(), 4) == 0) return signature.channels;
  return std::nullopt;
}

// For example FF FB 90 00 has version 3, layer bits 1 (Layer III), bit-rate index 9 (128 kbit/s)
// and rate index 0 (44100 Hz), so its length is 144000 * 128 / 44100 = 417 bytes.
MpegFrameCheck looks_like_mpeg(std::span<const std::uint8_t> data) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] < 0xE0) return {};
  const auto version = static_cast<std::uint8_t>((data[1] >> 3) & 3);
  const auto layer = static_cast<std::uint8_t>((data[1] >> 1) & 3);
  const auto bit_rate_index = static_cast<std::uint8_t>(data[2] >> 4);
  const auto rate_index = static_cast<std::uint8_t>((data[2] >> 2) & 3);
  const auto padding = static_cast<std::uint64_t>((data[2] >> 1) & 1);
  if (version == 1 || layer == 0 || bit_rate_index == 0 || bit_rate_index == 15 || rate_index == 3) return {};

  const std::uint64_t kbits = bit_rates(version, layer)[bit_rate_index - 1];
  const std::uint64_t rate = sample_rate(version, rate_index);
  std::uint64_t length = 0;
  if (layer == kLayer1)
    length = (12000 * kbits / rate + padding) * 4;
  else if (layer == kLayer2 || version == kMpeg1)
    length = 144000 * kbits / rate + padding;
  else
    length = 72000 * kbits / rate + padding;
  if (length <= 3) return {};
  return {true, length};
}

AudioKind detect_audio_kind(std::span<const std::uint8_t> data) {
  if (data.size() < 4) return AudioKind::Unknown;
  if (has_at(data, 0, "fLaC")) return AudioKind::Flac;
  if (has_at(data, 0, "RIFF")) return AudioKind::Riff;
  if (has_at(data, 0, "FORM")) return AudioKind::Form;
  if (has_at(data, 0, "\x30\x26\xB2\x75")) return AudioKind::Wma;
  if (has_at(data, 0, "MThd")) return AudioKind::Midi;
  if (has_at(data, 0, "OggS")) {
    // ogg_kind reads byte 26 without a check, so shorter data must not reach it.
    if (data.size() < 27) return mpeg_scan(data) ? AudioKind::Mpeg : AudioKind::Unknown;
    if (const AudioKind kind = ogg_kind(data); kind != AudioKind::Unknown) return kind;
  }
  if (is_tracker(data)) return AudioKind::Tracker;
  if (has_at(data, 0, "ID3")) return AudioKind::Mpeg;
  return mpeg_scan(data) ? AudioKind::Mpeg : AudioKind::Unknown;
}

}  // namespace corvalen::audio
