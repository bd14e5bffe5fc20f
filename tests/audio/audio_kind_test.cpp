/*
 * Checks how audio data is recognised from its bytes alone, using files built in memory. Small
 * helpers join signatures, zeros and junk into buffers, which go to three functions: the file-kind
 * detector, the MPEG header check that yields a frame length, and the lookup of a channel count
 * from a four-byte MOD tag. Each test walks a table of inputs and answers and prints the failing
 * row's description or tag.
 */
#include "audio/decoder/audio_kind.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "audio/decoder/audio_format.hpp"

namespace corvalen::audio {
namespace {

Bytes text(std::string_view chars) { return Bytes(chars.begin(), chars.end()); }

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes zeros(std::size_t count) { return Bytes(count, 0); }

// Bytes that never hold a frame sync (no 0xFF) nor a signature.
Bytes junk(std::size_t count) {
  Bytes bytes(count);
  // The modulus keeps each value at 250 or below, so 0xFF cannot occur; the run begins 11, 48, 85,
  // 122.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>((i * 37 + 11) % 251);
  return bytes;
}

// MPEG-1 Layer III, 128 kbit/s, 44100 Hz, no padding: 417 bytes a frame.
Bytes mpeg_frames(std::size_t count) {
  Bytes frames;
  // 144 * 128000 / 44100 rounds down to 417, so 413 zeros must follow the 4 header bytes for the
  // next header to sit where the length says.
  for (std::size_t i = 0; i < count; ++i) frames = frames + (Bytes{0xFF, 0xFB, 0x90, 0x00} + zeros(413));
  return frames;
}

// The first Ogg page up to its segment table, then the first packet.
Bytes ogg_page(std::uint8_t segments, std::string_view packet) {
  // The segment count lands at offset 26 (4 + 22) and the packet at 27 + segments: 28 for one
  // segment, 32 for five.
  Bytes page = text("OggS") + zeros(22);
  page.push_back(segments);
  page = page + Bytes(segments, 30) + text(packet);
  return page;
}

// Overwrites without growing, so offset plus the length of chars must not exceed the size of
// bytes.
Bytes with_at(Bytes bytes, std::size_t offset, std::string_view chars) {
  std::copy(chars.begin(), chars.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return bytes;
}

TEST(DetectAudioKind, Signatures) {
  struct Case {
    const char* what;
    Bytes data;
    AudioKind expected;
  };
  // The tag fills bytes 1080 to 1083, so this is the smallest file that holds it whole; a later
  // row drops the last byte.
  const Bytes mod = with_at(zeros(1084), 1080, "M.K.");
  // Several rows sit on either side of a size limit: XM passes at 17 + 43 = 60 bytes and fails at
  // 59, IT passes at 4 + 188 = 192 and fails at 191. A lone MPEG frame counts when it ends exactly
  // where the data ends, but not with one byte after it. The two junk offsets show that the search
  // for a frame is bounded: it reaches 500 bytes in but not 5000.
  const Case cases[] = {
      {"too short", text("RIF"), AudioKind::Unknown},
      {"exactly 4 unknown bytes, no scan", text("abcd"), AudioKind::Unknown},
      {"RIFF alone", text("RIFF"), AudioKind::Riff},
      {"RIFF that is not WAVE", text("RIFF") + zeros(4) + text("AVI "), AudioKind::Riff},
      {"FORM", text("FORM") + zeros(4) + text("AIFF"), AudioKind::Form},
      {"FLAC", text("fLaC") + zeros(30), AudioKind::Flac},
      {"ASF header", Bytes{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66}, AudioKind::Wma},
      {"MIDI", text("MThd") + Bytes{0, 0, 0, 6}, AudioKind::Midi},
      {"Opus, one segment: fast check", ogg_page(1, "OpusHead") + zeros(8), AudioKind::Opus},
      {"Vorbis, one segment: fast check", ogg_page(1, "\x01vorbis") + zeros(8), AudioKind::Vorbis},
      {"Opus after a longer segment table", ogg_page(3, "OpusHead"), AudioKind::Opus},
      {"Vorbis after a longer segment table", ogg_page(5, "\x01vorbis"), AudioKind::Vorbis},
      {"Vorbis packet cut short", ogg_page(5, "\x01vorbi"), AudioKind::Unknown},
      {"Ogg with another codec", ogg_page(1, "\x80theora") + zeros(8), AudioKind::Unknown},
      {"a short Ogg page goes to the scan", text("OggS") + zeros(20), AudioKind::Unknown},
      {"XM", text("Extended Module: ") + zeros(43), AudioKind::Tracker},
      {"XM one byte short", text("Extended Module: ") + zeros(42), AudioKind::Unknown},
      {"XM without the space", text("Extended Module:x") + zeros(43), AudioKind::Unknown},
      {"IT", text("IMPM") + zeros(188), AudioKind::Tracker},
      {"IT one byte short", text("IMPM") + zeros(187), AudioKind::Unknown},
      {"S3M", with_at(zeros(96), 44, "SCRM"), AudioKind::Tracker},
      {"MOD", mod, AudioKind::Tracker},
      {"MOD with 32 channels", with_at(zeros(1084), 1080, "32CH"), AudioKind::Tracker},
      {"MOD shorter than 1084 bytes", Bytes(mod.begin(), mod.end() - 1), AudioKind::Unknown},
      {"11CH is no MOD tag", with_at(zeros(1084), 1080, "11CH"), AudioKind::Unknown},
      {"ID3", text("ID3") + junk(100), AudioKind::Mpeg},
      {"MPEG frames", mpeg_frames(2), AudioKind::Mpeg},
      {"one MPEG frame that is the whole file", mpeg_frames(1), AudioKind::Mpeg},
      {"one MPEG frame and a stray byte", mpeg_frames(1) + Bytes{0}, AudioKind::Unknown},
      {"MPEG after 500 bytes of junk", junk(500) + mpeg_frames(2), AudioKind::Mpeg},
      {"MPEG after 5000 bytes of junk", junk(5000) + mpeg_frames(2), AudioKind::Unknown},
      {"MPEG in an Ogg file without a known codec", ogg_page(1, "????") + mpeg_frames(2), AudioKind::Mpeg},
      {"junk", junk(4096), AudioKind::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(detect_audio_kind(c.data), c.expected) << c.what;
}

TEST(LooksLikeMpeg, FrameLengths) {
  struct Case {
    const char* what;
    Bytes header;
    MpegFrameCheck expected;
  };
  const Case cases[] = {
      {"MPEG-1 Layer III 128k 44100", {0xFF, 0xFB, 0x90, 0x00}, {true, 417}},
      {"with padding", {0xFF, 0xFB, 0x92, 0x00}, {true, 418}},
      {"MPEG-2 Layer III 64k 22050", {0xFF, 0xF3, 0x80, 0x00}, {true, 208}},
      {"MPEG-2.5 Layer III 64k 11025", {0xFF, 0xE3, 0x80, 0x00}, {true, 417}},
      {"MPEG-1 Layer I 32k 48000", {0xFF, 0xFF, 0x14, 0x00}, {true, 32}},
      {"MPEG-1 Layer I 448k 32000 padded", {0xFF, 0xFF, 0xEA, 0x00}, {true, 676}},
      {"MPEG-1 Layer II 32k 48000", {0xFF, 0xFD, 0x14, 0x00}, {true, 96}},
      {"MPEG-2 Layer II 8k 22050", {0xFF, 0xF5, 0x10, 0x00}, {true, 52}},
      {"MPEG-2 Layer I 256k 24000", {0xFF, 0xF7, 0xE4, 0x00}, {true, 512}},
      {"three bytes", {0xFF, 0xFB, 0x90}, {}},
      {"no sync", {0xFE, 0xFB, 0x90, 0x00}, {}},
      {"sync one bit short", {0xFF, 0xDF, 0x90, 0x00}, {}},
      {"reserved version", {0xFF, 0xEB, 0x90, 0x00}, {}},
      {"reserved layer", {0xFF, 0xF9, 0x90, 0x00}, {}},
      {"free format", {0xFF, 0xFB, 0x00, 0x00}, {}},
      {"bit-rate index 15", {0xFF, 0xFB, 0xF0, 0x00}, {}},
      {"rate index 3", {0xFF, 0xFB, 0x9C, 0x00}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(looks_like_mpeg(c.header), c.expected) << c.what;
}

TEST(ModChannelCount, Signatures) {
  // The tag of four zero bytes needs its explicit length, because a string_view made from the bare
  // literal would end at the first zero, and the loop copies four characters from each tag.
  const std::pair<std::string_view, std::optional<std::uint16_t>> cases[] = {
      {"M.K.", 4}, {"M!K!", 4}, {"FLT4", 4}, {"4CHN", 4}, {"2CHN", 2}, {"5CHN", 5}, {"9CHN", 9},
      {"FLT8", 8}, {"CD81", 8}, {"OKTA", 8}, {"10CH", 10}, {"12CH", 12}, {"16CH", 16}, {"20CH", 20},
      {"24CH", 24}, {"28CH", 28}, {"32CH", 32}, {"11CH", std::nullopt}, {"1CHN", std::nullopt},
      {"m.k.", std::nullopt}, {std::string_view("\0\0\0\0", 4), std::nullopt},
  };
  for (const auto& [tag, channels] : cases) {
    const Bytes bytes(tag.begin(), tag.begin() + 4);
    EXPECT_EQ(mod_channel_count(std::span<const std::uint8_t, 4>(bytes.data(), 4)), channels) << tag;
  }
}

}  // namespace
}  // namespace corvalen::audio
