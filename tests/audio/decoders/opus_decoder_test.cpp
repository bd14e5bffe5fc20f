/*
 * Checks the Opus decoder from header parsing up to looped playback, on Ogg streams built in
 * memory. The first two tests call the packet-level functions directly; the others open a decoder,
 * read it through fill, decode or a helper, and compare the result with the source sound, with
 * silence or with an expected error. Positions are 48 kHz frames counted after the pre-skip, and
 * an output frame takes 4 bytes, two 16-bit channels, even for mono input. A stream that libopus
 * cannot take as a single stream still opens, but plays silence and warns once.
 */
#include "audio/decoders/opus/opus_decoder.hpp"

#include "audio/decoder/decoder_factory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lcf/limits.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/ogg_encoders.hpp"
#include "support/audio/sampled_files.hpp"

namespace corvalen::audio {
namespace {

using test::OggBytes;
using test::OggPacket;

constexpr std::uint32_t kRate = 48000;
constexpr std::size_t kTwentyMs = 960;

// The samples of frames [from, from + count) of a sound.
std::vector<std::int16_t> slice(const test::WavSound& sound, std::size_t from, std::size_t count) {
  // Samples are interleaved, so a frame index is multiplied by the channel count: frame 30000 of a
  // stereo sound starts at sample 60000. Nothing checks the range, so from + count must stay
  // within the sound.
  const auto begin = sound.samples.begin() + static_cast<std::ptrdiff_t>(from * sound.channels);
  return {begin, begin + static_cast<std::ptrdiff_t>(count * sound.channels)};
}

// A stream of `packets` copies of one audio packet after a head and tags.
OggBytes packet_stream(const OggBytes& head, std::size_t packets, const OggBytes& audio, std::int64_t last_granule) {
  std::vector<OggPacket> list{{head, 0, true}, {test::comment_packet("OpusTags", {}), 0, true}};
  // Only the last packet carries a granule, which marks the end of the stream; the others get -1,
  // Ogg's value for no position. For 50 packets of 960 samples a caller passes 50 * 960.
  for (std::size_t i = 0; i < packets; ++i) list.push_back({audio, i + 1 == packets ? last_granule : -1});
  return test::ogg_stream(test::kOggSerial, list, 65536);
}

TEST(OpusHead, Fields) {
  const auto head = parse_opus_head(test::opus_head_packet(2, 312, 15, 0));
  ASSERT_TRUE(head);
  EXPECT_EQ(*head, (OpusHead{15, 2, 312, 48000, 0, 0}));
  struct Case {
    OggBytes packet;
    std::string error;
  };
  OggBytes short_head = test::opus_head_packet(2, 312);
  // A head with mapping family 0 is 19 bytes long, so losing one byte makes it too short to parse.
  short_head.pop_back();
  OggBytes wrong_magic = test::opus_head_packet(2, 312);
  wrong_magic[4] = 'X';
  // The upper four bits of the version are its major part, so 15 parses above while 16 is refused.
  const Case cases[] = {
      {short_head, "Opus: invalid OpusHead packet"},
      {wrong_magic, "Opus: invalid OpusHead packet"},
      {test::opus_head_packet(2, 312, 16), "Opus: unsupported version 16"},
      {test::opus_head_packet(0, 312), "Opus: zero channels"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_opus_head(c.packet);
    ASSERT_FALSE(parsed) << c.error;
    EXPECT_EQ(parsed.error(), AudioError::decode(c.error));
  }
}

TEST(OpusHead, PacketDurations) {
  struct Case {
    OggBytes packet;
    std::uint32_t samples;
  };
  // The first byte gives the frame length in its top five bits and the frame count code in its low
  // two. 0xFC is one 20 ms frame, 960 samples at 48 kHz; 0xFD is two of them, 1920. With code 3
  // the count is in the second byte: 0xFF 0x05 gives 5 * 960 = 4800, and 0x1B 0x03 gives three 60
  // ms frames, 3 * 2880 = 8640. An empty packet, a missing count byte and a count of zero all come
  // out as 960.
  const Case cases[] = {
      {{0xFC}, 960}, {{0xFD}, 1920}, {{0xFF, 0x05}, 4800}, {{0xFF}, 960}, {{}, 960},
      {{0x00}, 480}, {{0x18}, 2880}, {{0x80}, 120}, {{0xFF, 0x00}, 960}, {{0x1B, 0x03}, 8640},
  };
  for (const Case& c : cases) EXPECT_EQ(opus_packet_samples(c.packet), c.samples) << int(c.packet.empty() ? -1 : c.packet[0]);
}

TEST(OpusDecoder, DecodesToTheSourceWithoutThePreSkip) {
  for (const std::uint16_t channels : {std::uint16_t{1}, std::uint16_t{2}}) {
    const auto source = test::melody(kRate, channels, 2.0);
    const auto encoded = test::encode_opus(source, {});
    ASSERT_EQ(encoded.pre_skip, 312);
    OpusDecoder decoder;
    ASSERT_TRUE(decoder.open(encoded.file));
    EXPECT_EQ(decoder.total(), 2 * kRate) << "the last granule minus the pre-skip";
    EXPECT_EQ(decoder.format(), (AudioFormat{kRate, 2, SampleFormat::S16}));
    const auto decoded = test::fill_to_end(decoder);
    // Two seconds at 48000 frames with two samples each make 192000 samples, for the mono source
    // as well.
    ASSERT_EQ(decoded.size(), 2 * kRate * 2);
    EXPECT_TRUE(decoder.is_finished());
    EXPECT_EQ(decoder.ticks(), 2);
    // Mono comes out on both sides.
    const auto stereo = channels == 2 ? source : [&] {
      test::WavSound both{kRate, 2, {}};
      for (const std::int16_t s : source.samples) both.samples.insert(both.samples.end(), {s, s});
      return both;
    }();
    EXPECT_GE(test::snr_db(stereo.samples, decoded, 2), 20.0) << channels << " channels";
    EXPECT_GE(test::snr_db(stereo.samples, decoded, 2, 0), 20.0) << "no lag left after the pre-skip";
  }
}

TEST(OpusDecoder, LoopRestartAndSeekLandOnTheirTarget) {
  const auto source = test::melody(kRate, 2, 2.0);
  // The loop runs from frame 30000 to 30000 + 40000 = 70000, so reading 70000 frames stops exactly
  // at its end and the next read must begin at frame 30000 again.
  const auto encoded = test::encode_opus(source, {"LOOPSTART=30000", "LOOPLENGTH=40000"});
  OpusDecoder decoder;
  ASSERT_TRUE(decoder.open(encoded.file));
  decoder.set_looping(true);
  // Once through to the loop end, then the first 20 ms after the restart.
  test::looping_read(decoder, 70000);
  const auto restarted = test::looping_read(decoder, kTwentyMs).samples;
  EXPECT_EQ(decoder.loop_count(), 1);
  EXPECT_GE(test::snr_db(slice(source, 30000, kTwentyMs), restarted, 2, 0), 20.0);

  // Targets inside a packet, at its start and in the first one.
  for (const std::int64_t target : {std::int64_t{12345}, std::int64_t{48000 - 312}, std::int64_t{7}}) {
    ASSERT_TRUE(decoder.seek(target, vfs::SeekFrom::Start));
    EXPECT_EQ(decoder.tell(), target);
    const auto after = test::looping_read(decoder, kTwentyMs).samples;
    EXPECT_GE(test::snr_db(slice(source, static_cast<std::size_t>(target), kTwentyMs), after, 2, 0), 20.0)
        << target;
  }
  EXPECT_FALSE(decoder.seek(5, vfs::SeekFrom::Current));
  ASSERT_TRUE(decoder.seek(0, vfs::SeekFrom::Start));
  EXPECT_EQ(decoder.tell(), 30000) << "offset 0 stands for the loop start";
}

TEST(OpusDecoder, EndsAndEdges) {
  const auto encoded = test::encode_opus(test::melody(kRate, 2, 1.0), {});
  OpusDecoder decoder;
  Bytes buffer(64);
  EXPECT_EQ(decoder.fill(buffer), -1) << "before an open";
  ASSERT_TRUE(decoder.open(encoded.file));
  // Three bytes cannot hold one 4-byte frame, so fill returns 0. A caller therefore has to ask
  // is_finished to tell this 0 from the one at the end of the stream.
  EXPECT_EQ(decoder.fill(std::span(buffer).first(3)), 0);
  EXPECT_FALSE(decoder.is_finished()) << "a buffer under one frame ends nothing";
  ASSERT_TRUE(decoder.seek(10 * kRate, vfs::SeekFrom::Start));
  EXPECT_EQ(decoder.tell(), kRate) << "clamped to the length";
  EXPECT_EQ(decoder.fill(buffer), 0);
  EXPECT_TRUE(decoder.is_finished());
  EXPECT_FALSE(decoder.set_format({44100, 2, SampleFormat::S16}));
  EXPECT_TRUE(decoder.set_format({kRate, 2, SampleFormat::S16}));
}

TEST(OpusDecoder, EmptyLoopWindowIsEndlessSilence) {
  const auto encoded = test::encode_opus(test::melody(kRate, 2, 1.0), {"LOOPSTART=1000", "LOOPEND=1000"});
  OpusDecoder decoder;
  ASSERT_TRUE(decoder.open(encoded.file));
  decoder.set_looping(true);
  // Start and end are both 1000, so these 1000 frames are all the sound there is. The next 5000
  // stereo frames must be 10000 zero samples, and the decoder must not report an end, since it
  // would otherwise stop a looping track.
  test::looping_read(decoder, 1000);
  const auto after = test::looping_read(decoder, 5000).samples;
  ASSERT_EQ(after.size(), 10000u);
  EXPECT_EQ(std::count(after.begin(), after.end(), 0), 10000);
  EXPECT_FALSE(decoder.is_finished());
}

TEST(OpusDecoder, SilenceComesInWholeFrames) {
  const auto empty_window = test::encode_opus(test::melody(kRate, 2, 1.0), {"LOOPSTART=1000", "LOOPEND=1000"}).file;
  const struct {
    const char* what;
    OggBytes file;
  } cases[] = {{"an empty loop window", empty_window}, {"a refused stream", test::refused_opus_stream(50)}};
  for (const auto& c : cases) {
    OpusDecoder decoder;
    ASSERT_TRUE(decoder.open(c.file)) << c.what;
    ASSERT_TRUE(decoder.seek(0, vfs::SeekFrom::Start)) << c.what;
    // Neither size is a multiple of 4: 7 bytes give 4 and 4099 give 4096. The buffer starts filled
    // with 1, so the zeros counted below must have been written by fill.
    for (const std::size_t size : {std::size_t{7}, std::size_t{4099}}) {
      Bytes odd(size, 1);
      EXPECT_EQ(decoder.fill(odd), static_cast<std::int32_t>(size - size % 4)) << c.what << ", " << size;
      EXPECT_EQ(std::count(odd.begin(), odd.begin() + static_cast<std::ptrdiff_t>(size - size % 4), 0),
                static_cast<std::ptrdiff_t>(size - size % 4))
          << c.what;
    }
  }
}

TEST(OpusDecoder, OpenFailures) {
  const OggBytes head = test::opus_head_packet(2, 312);
  struct Case {
    const char* what;
    OggBytes file;
    std::string error;
  };
  const Case cases[] = {
      {"one packet", test::ogg_stream(1, std::vector<OggPacket>{{head, 0, true}}), "Opus: Error reading file"},
      {"not Ogg", OggBytes(100, 'x'), "Opus: Error reading file"},
      {"bad head", packet_stream(test::opus_head_packet(2, 312, 16), 1, {0xFC}, 960), "Opus: unsupported version 16"},
  };
  for (const Case& c : cases) {
    OpusDecoder decoder;
    const auto opened = decoder.open(c.file);
    ASSERT_FALSE(opened) << c.what;
    EXPECT_EQ(opened.error(), AudioError::decode(c.error)) << c.what;
  }
  // The failure text stays readable on the decoder after open has returned, not just in the
  // returned error.
  OpusDecoder decoder;
  EXPECT_FALSE(decoder.open({}));
  EXPECT_EQ(decoder.error_text(), "Opus: Error reading file");
}

TEST(OpusDecoder, RefusedStreamPlaysSilenceOfItsLengthWithOneWarning) {
  std::vector<std::string> warnings;
  OpusDecoder decoder([&](lcf::LogLevel level, std::string_view text) {
    if (level == lcf::LogLevel::Warning) warnings.emplace_back(text);
  });
  // Mapping family 1 with three channels: not one libopus stream.
  ASSERT_TRUE(decoder.open(packet_stream(test::opus_head_packet(3, 0, 1, 1), 50, {0xFC, 1, 2, 3}, 50 * 960)));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("silence"), std::string::npos) << warnings[0];
  const auto decoded = test::fill_to_end(decoder);
  // The length comes from the granule although nothing can be decoded: 48000 frames of two output
  // channels, not the three that the head names.
  EXPECT_EQ(decoded.size(), 50u * 960 * 2);
  EXPECT_EQ(std::count(decoded.begin(), decoded.end(), 0), static_cast<std::ptrdiff_t>(decoded.size()));
  EXPECT_TRUE(decoder.is_finished());
  EXPECT_EQ(warnings.size(), 1u);
}

TEST(OpusDecoder, TheBuiltInFactoryHandsTheLogToTheDecoder) {
  std::vector<std::string> warnings;
  const lcf::LogSink log = [&](lcf::LogLevel level, std::string_view text) {
    if (level == lcf::LogLevel::Warning) warnings.emplace_back(text);
  };
  for (const bool resampled : {true, false}) {
    // Both paths share the vector that the sink writes to, so it is emptied to count the warnings
    // of each path alone.
    warnings.clear();
    auto decoder = open_decoder(test::refused_opus_stream(50), {}, resampled, DecoderFactory::built_in(), log);
    ASSERT_TRUE(decoder) << decoder.error().format_message();
    ASSERT_EQ(warnings.size(), 1u) << resampled;
    EXPECT_NE(warnings[0].find("silence"), std::string::npos) << warnings[0];
    // Played through, looped and sought, it warns no more.
    (*decoder)->set_looping(true);
    Bytes buffer(4096);
    for (int block = 0; block < 400; ++block) ASSERT_GE((*decoder)->decode(buffer), 0);
    // A loop count above zero proves that the blocks ran past the end at least once, so the
    // warning check below covers a restart as well as the seek.
    EXPECT_GT((*decoder)->loop_count(), 0);
    (*decoder)->seek(960, vfs::SeekFrom::Start);
    ASSERT_GE((*decoder)->decode(buffer), 0);
    EXPECT_EQ(warnings.size(), 1u) << resampled;
  }
}

TEST(OpusDecoder, PacketLibopusRejectsFailsTheFill) {
  // A code-3 packet counting zero frames is invalid.
  OpusDecoder decoder;
  // The duration count takes this packet as 960 samples, so the stream of 1920 opens normally and
  // the error appears only when fill hands the packet to libopus.
  ASSERT_TRUE(decoder.open(packet_stream(test::opus_head_packet(2, 0), 2, {0xFF, 0x00}, 1920)));
  Bytes buffer(4096);
  EXPECT_EQ(decoder.fill(buffer), -1);
  EXPECT_FALSE(decoder.error_text().empty());
}

TEST(OpusDecoder, PacketsPastTheCapDoNotPlay) {
  // Empty packets (960 samples each), far more than the cap, in few bytes.
  const std::size_t packets = limits::kOpusPackets + 1000;
  std::vector<OggPacket> list{{test::opus_head_packet(2, 0), 0, true}, {test::comment_packet("OpusTags", {}), 0, true}};
  // The resize keeps the two header packets in front and appends copies of the empty packet; only
  // the last one then gets a granule, which claims the full length beyond the cap.
  list.resize(2 + packets, OggPacket{{}, -1, false});
  list.back().granule = static_cast<std::int64_t>(packets * 960);
  OpusDecoder decoder;
  ASSERT_TRUE(decoder.open(test::ogg_stream(1, list, 1 << 20)));
  // With a pre-skip of 0, this lands 10 frames before the end of the last packet within the cap.
  // The buffer has room for 1024 frames, so a fill of 40 bytes, 10 frames of 4, shows that
  // playback stops at the cap and not at the buffer's end.
  ASSERT_TRUE(decoder.seek(static_cast<std::int64_t>(limits::kOpusPackets * 960 - 10), vfs::SeekFrom::Start));
  Bytes buffer(4096);
  EXPECT_EQ(decoder.fill(buffer), 40) << "the last indexed packet's last 10 frames";
  EXPECT_TRUE(decoder.is_finished());
}

}  // namespace
}  // namespace corvalen::audio
