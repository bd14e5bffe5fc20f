/*
 * Tests the conversion of decoded samples to 16-bit and the CodecStream that pulls packets from a
 * decoding library. The stream tests use no real codec: kScripted builds a ScriptedBackend that
 * answers from the Script of the running test and records probes, resets and seeks in it. A test
 * fills the script, opens a stream, reads through the fixture's helper and compares samples, byte
 * counts, position and the recorded calls. The script must be filled before the step that uses it,
 * since tracks and probe answers are consulted at open and packets as they are pulled.
 */
#include "audio/decoders/codec/codec_stream.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

#include "audio/decoders/codec/codec_samples.hpp"

namespace corvalen::audio {
namespace {

// A back-end that plays a script: the tracks, the probe and decoder
// answers, the packets in order and the seek answers, recording what the
// stream asked for.
struct Script {
  // One answer of next_packet. The defaults describe stereo samples for track 1, the id of the
  // default track, so a test sets only what differs.
  struct Packet {
    CodecPacket::Kind kind = CodecPacket::Kind::Samples;
    std::uint32_t track = 1;
    std::uint16_t channels = 2;
    std::vector<std::int16_t> samples;
  };
  // Fails the probe made with gapless handling; plain_probe_error does the same for the probe made
  // without it.
  std::optional<std::string> probe_error;
  std::vector<CodecTrack> tracks{{.id = 1, .has_codec = true, .rate = 22050, .channels = 2, .frame_count = 1000}};
  std::optional<std::uint64_t> plain_frame_count = 1000;  // reported without gapless handling
  std::optional<std::string> plain_probe_error;
  std::optional<std::string> decoder_error;
  std::deque<Packet> packets;
  std::optional<std::uint64_t> accurate_reach;  // none: accurate seeks fail
  // The frame a coarse seek reports reaching; none makes coarse seeks fail.
  std::optional<std::uint64_t> coarse_reach;
  std::vector<bool> probes;  // the gapless flag of each probe
  int resets = 0;
  std::vector<std::pair<std::uint64_t, CodecSeekMode>> seeks;
};

// The factory in kScripted captures nothing, so it and the back-ends it makes reach the current
// test's script through this pointer. It is set only while a CodecStreamTest fixture exists.
Script* script = nullptr;

class ScriptedBackend final : public CodecBackend {
 public:
  explicit ScriptedBackend(std::vector<CodecTrack> tracks) : tracks_(std::move(tracks)) {}
  std::span<const CodecTrack> tracks() const override { return tracks_; }
  std::expected<void, std::string> create_decoder(const CodecTrack&) override {
    if (script->decoder_error) return std::unexpected(*script->decoder_error);
    return {};
  }
  std::size_t max_packet_samples() const override { return 64; }
  CodecPacket next_packet() override {
    // A script that has run out reads as the normal end of the stream, so tests need not queue an
    // End packet.
    if (script->packets.empty()) return CodecPacket{.kind = CodecPacket::Kind::End, .track_id = 0, .samples = {}};
    // The packet is moved into the member because the returned samples are only a view of its
    // bytes; they stay valid until the next call replaces it.
    current_ = std::move(script->packets.front());
    script->packets.pop_front();
    // The frame count comes from the sample count: 6 samples in 2 channels are 3 frames. A packet
    // with 0 channels reports 0 frames, which avoids a division by zero.
    return CodecPacket{.kind = current_.kind, .track_id = current_.track, .samples = {.type = CodecSampleType::S16,
                      .channels = current_.channels,
                      .frames = current_.channels == 0 ? 0 : current_.samples.size() / current_.channels,
                      .bytes = std::as_bytes(std::span(current_.samples))}};
  }
  void reset_decoder() override { ++script->resets; }
  // Records the request and gives the scripted answer, but does not move the packet queue: after a
  // seek the next queued packet plays, whatever frame was asked for.
  std::optional<std::uint64_t> seek(std::uint64_t frame, CodecSeekMode mode) override {
    script->seeks.emplace_back(frame, mode);
    return mode == CodecSeekMode::Accurate ? script->accurate_reach : script->coarse_reach;
  }

 private:
  std::vector<CodecTrack> tracks_;
  Script::Packet current_;
};

const CodecLibrary kScripted{
    "scripted", [](std::shared_ptr<const Bytes>, bool gapless)
                    -> std::expected<std::unique_ptr<CodecBackend>, std::string> {
      script->probes.push_back(gapless);
      const auto& error = gapless ? script->probe_error : script->plain_probe_error;
      if (error) return std::unexpected(*error);
      auto tracks = script->tracks;
      // Only the first track's count depends on the gapless flag; the track list is a copy, so the
      // script keeps its own value for later probes.
      if (!gapless) tracks.front().frame_count = script->plain_frame_count;
      return std::make_unique<ScriptedBackend>(std::move(tracks));
    }};

class CodecStreamTest : public testing::Test {
 protected:
  // Tests that loop over cases assign a fresh Script to s, which keeps its address, so the pointer
  // set here stays valid throughout.
  CodecStreamTest() { script = &s; }
  ~CodecStreamTest() override { script = nullptr; }

  CodecStream open() {
    auto stream = CodecStream::open(std::make_shared<const Bytes>(Bytes{1, 2, 3}), kScripted);
    EXPECT_TRUE(stream.has_value()) << stream.error().format_message();
    return std::move(*stream);
  }
  // Stereo frames k..k+n-1 with samples (k, -k).
  static Script::Packet frames(std::int16_t first, std::int16_t count) {
    // For example, frames(3, 1) holds the samples 3, -3, and frames(3, 0) is a Samples packet with
    // nothing in it.
    Script::Packet packet;
    for (std::int16_t k = first; k < first + count; ++k) {
      packet.samples.push_back(k);
      packet.samples.push_back(static_cast<std::int16_t>(-k));
    }
    return packet;
  }
  static Script::Packet kind(CodecPacket::Kind k) {
    Script::Packet packet;
    packet.kind = k;
    return packet;
  }
  // Decodes into a buffer of `frames` stereo frames; the samples read.
  static std::vector<std::int16_t> read(CodecStream& stream, std::size_t frames, CodecStream::Decoded& result,
                                        bool limit_on = false, std::int64_t limit = 0) {
    // A stereo frame takes 4 bytes, two 16-bit samples. The size is fixed in bytes, so room for 2
    // stereo frames also holds 4 mono ones.
    std::vector<std::uint8_t> out(frames * 4);
    result = stream.decode_packets(out, limit_on, limit);
    std::vector<std::int16_t> samples(result.written / 2);
    // Skipped when nothing was written, since the data pointer of an empty vector may be null,
    // which memcpy does not accept.
    if (result.written != 0) std::memcpy(samples.data(), out.data(), result.written);
    return samples;
  }

  Script s;
};

TEST(CodecSamples, EveryTypeConvertsByItsRow) {
  struct Case {
    const char* what;
    CodecSampleType type;
    std::uint64_t raw;  // the stored bits, in the type's width
    std::int16_t expected;
  };
  const auto f32 = [](float x) { return std::uint64_t{std::bit_cast<std::uint32_t>(x)}; };
  const auto f64 = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  using T = CodecSampleType;
  // Unsigned types are centred first, so u8 255 becomes (255 - 128) * 256 = 32512. Wider integers
  // lose their low bits by a shift that rounds down: s32 -65537 over 65536 gives -2. Floats are
  // scaled by 32768 and cut toward zero: -0.00004 gives -1.31, hence -1, while 1.0 gives 32768 and
  // is capped at 32767. Values beyond a type's range end at the nearest limit instead of wrapping.
  const Case cases[] = {
      {"u8 mid", T::U8, 128, 0},
      {"u8 low", T::U8, 0, -32768},
      {"u8 high", T::U8, 255, 32512},
      {"u16 low", T::U16, 0, -32768},
      {"u16 high", T::U16, 65535, 32767},
      {"u24 mid", T::U24, 0x800000, 0},
      {"u24 above 24 bits is capped", T::U24, 0xFFFFFFFF, 32767},
      {"u32 mid", T::U32, 0x80000000, 0},
      {"u32 high", T::U32, 0xFFFFFFFF, 32767},
      {"s8", T::S8, static_cast<std::uint8_t>(-128), -32768},
      {"s16", T::S16, static_cast<std::uint16_t>(-1234), -1234},
      {"s24 positive", T::S24, 0x7FFFFF, 32767},
      {"s24 shifts arithmetically", T::S24, static_cast<std::uint32_t>(-1), -1},
      {"s24 beyond 24 bits is clamped", T::S24, static_cast<std::uint32_t>(-100000000), -32768},
      {"s32 shifts arithmetically", T::S32, static_cast<std::uint32_t>(-65537), -2},
      {"f32 unity is capped", T::F32, f32(1.0f), 32767},
      {"f32 minus unity", T::F32, f32(-1.0f), -32768},
      {"f32 truncates toward zero", T::F32, f32(-0.00004f), -1},
      {"f32 beyond unity is clamped", T::F32, f32(7.5f), 32767},
      {"f32 NaN is silence", T::F32, f32(std::numeric_limits<float>::quiet_NaN()), 0},
      {"f64 half", T::F64, f64(0.5), 16384},
      {"f64 below minus unity", T::F64, f64(-3.0), -32768},
  };
  for (const auto& c : cases) {
    std::byte stored[8];
    std::memcpy(stored, &c.raw, sizeof stored);  // the low bytes come first on every target we build for
    EXPECT_EQ(codec_sample_to_i16(c.type, stored), c.expected) << c.what;
  }
}

TEST(CodecSamples, PlanarPacketsComeOutInterleaved) {
  const float planar[] = {0.5f, 0.25f, 0.0f, -0.5f, -0.25f, -1.0f};  // left run, then right run
  std::vector<std::int16_t> out;
  out.reserve(6);
  append_codec_samples({.type = CodecSampleType::F32, .planar = true, .channels = 2, .frames = 3,
                        .bytes = std::as_bytes(std::span(planar))},
                       out);
  EXPECT_EQ(out, (std::vector<std::int16_t>{16384, -16384, 8192, -8192, 0, -32768}));
  out.clear();
  // Four frames of two floats would need 32 bytes, but only 24 are there. With planar data the
  // start of the right run depends on the frame count, so a wrong count cannot simply be cut
  // short.
  append_codec_samples({.type = CodecSampleType::F32, .planar = true, .channels = 2, .frames = 4,
                        .bytes = std::as_bytes(std::span(planar))},
                       out);
  EXPECT_TRUE(out.empty()) << "a planar packet shorter than it claims is dropped, not over-read";
}

TEST(CodecSamples, InterleavedPacketsAppendAfterWhatIsThere) {
  const std::int16_t s16[] = {1, -2, 3, -4, 5};  // two stereo frames and a stray sample
  const std::uint8_t u8[] = {128, 129, 0, 255};
  std::vector<std::int16_t> out{7};
  // Claims 3 frames but holds 5 samples: unlike the planar case, the 2 whole frames are kept and
  // the stray 5 is dropped. The 7 already in the output must survive both calls.
  append_codec_samples({.type = CodecSampleType::S16, .channels = 2, .frames = 3, .bytes = std::as_bytes(std::span(s16))},
                       out);
  append_codec_samples({.type = CodecSampleType::U8, .channels = 2, .frames = 2, .bytes = std::as_bytes(std::span(u8))},
                       out);
  EXPECT_EQ(out, (std::vector<std::int16_t>{7, 1, -2, 3, -4, 0, 256, -32768, 32512}));
}

TEST_F(CodecStreamTest, OpenErrorsNameTheFailedStep) {
  struct Case {
    const char* what;
    void (*arrange)(Script&);
    const char* message;
  };
  const Case cases[] = {
      {"probe", [](Script& x) { x.probe_error = "not a stream"; }, "scripted probe failed: not a stream"},
      {"no track with a codec", [](Script& x) { x.tracks.front().has_codec = false; }, "no supported audio track found"},
      {"no decoder", [](Script& x) { x.decoder_error = "unsupported codec"; }, "scripted codec init failed: unsupported codec"},
      {"the plain re-probe of an empty count",
       [](Script& x) {
         // A count of 0 makes the stream probe a second time without gapless handling, and a
         // failure there is reported with the same text as a failure of the first probe.
         x.tracks.front().frame_count = 0;
         x.plain_probe_error = "gone";
       },
       "scripted probe failed: gone"},
  };
  for (const auto& c : cases) {
    // Starts each case from the defaults, so one case's fault cannot cause the next one's error.
    s = Script{};
    c.arrange(s);
    const auto stream = CodecStream::open(std::make_shared<const Bytes>(), kScripted);
    ASSERT_FALSE(stream.has_value()) << c.what;
    EXPECT_EQ(stream.error(), AudioError::decode(c.message)) << c.what;
  }
}

TEST_F(CodecStreamTest, OpenTakesTheFirstDecodableTrackAndItsDefaults) {
  // Track 4 is passed over because it has no codec. Track 7 is taken although it gives neither
  // rate nor channel count, which then fall back to 44100 and 2.
  s.tracks = {{.id = 4, .has_codec = false, .rate = 8000, .channels = 1, .frame_count = 10},
              {.id = 7, .has_codec = true, .rate = 0, .channels = 0, .frame_count = std::nullopt}};
  s.packets = {frames(1, 2)};
  s.packets.front().track = 4;
  s.packets.push_back(frames(5, 1));
  s.packets.back().track = 7;
  CodecStream stream = open();
  EXPECT_EQ(stream.sample_rate(), 44100u);
  EXPECT_EQ(stream.channels(), 2u);
  EXPECT_EQ(stream.frame_count(), std::nullopt);
  CodecStream::Decoded result;
  EXPECT_EQ(read(stream, 8, result), (std::vector<std::int16_t>{5, -5})) << "another track's packets are skipped";
  // The script ran out before the 8-frame buffer was full, so the same call both delivers the
  // frame and reports the end.
  EXPECT_TRUE(result.finished);
}

TEST_F(CodecStreamTest, AnEmptyGaplessCountIsProbedAgainWithoutGapless) {
  struct Case {
    std::optional<std::uint64_t> plain;
    std::optional<std::uint64_t> expected;
  };
  // A plain count of 500 is taken as it is, while a second 0 means the length is unknown and not
  // that the stream is empty.
  for (const Case c : {Case{500, 500}, Case{0, std::nullopt}}) {
    s = Script{};
    s.tracks.front().frame_count = 0;
    s.plain_frame_count = c.plain;
    EXPECT_EQ(open().frame_count(), c.expected);
    EXPECT_EQ(s.probes, (std::vector<bool>{true, false}));
  }
  s = Script{};
  EXPECT_EQ(open().frame_count(), 1000u);
  EXPECT_EQ(s.probes, (std::vector<bool>{true})) << "a counted stream is probed once";
}

TEST_F(CodecStreamTest, PacketErrorsAreSkippedResetOrEndTheStream) {
  using K = CodecPacket::Kind;
  // The reset request and the recoverable error yield no samples, and the empty packet does not
  // count as the end. Frame 9 lies behind the fatal error and must never be heard, which leaves 3
  // frames, 12 bytes.
  s.packets = {frames(1, 2), kind(K::ResetNeeded), kind(K::Recoverable), frames(3, 0), frames(3, 1), kind(K::Fatal),
               frames(9, 1)};
  CodecStream stream = open();
  CodecStream::Decoded result;
  EXPECT_EQ(read(stream, 8, result), (std::vector<std::int16_t>{1, -1, 2, -2, 3, -3}));
  EXPECT_EQ(result, (CodecStream::Decoded{12, true})) << "a fatal decode error ends the stream";
  EXPECT_EQ(s.resets, 1);
  EXPECT_EQ(stream.position(), 3u);
}

TEST_F(CodecStreamTest, PacketsSplitAcrossCallsAndANewChannelCountStartsACall) {
  s.packets = {frames(1, 3)};
  Script::Packet mono;
  mono.channels = 1;
  mono.samples = {40, 41, 42, 43, 44};
  s.packets.push_back(mono);
  CodecStream stream = open();
  CodecStream::Decoded result;
  // The buffer takes 8 bytes, frames 1 and 2; frame 3 is held over for the next call.
  EXPECT_EQ(read(stream, 2, result), (std::vector<std::int16_t>{1, -1, 2, -2}));
  EXPECT_EQ(result, (CodecStream::Decoded{8, false}));
  EXPECT_EQ(read(stream, 2, result), (std::vector<std::int16_t>{3, -3}))
      << "the mono packet waits: one buffer holds frames of one size";
  EXPECT_EQ(result, (CodecStream::Decoded{4, false}));
  // The channel count still describes the samples just returned. It changes to 1 only with the
  // call that delivers the first mono samples, so read it after each decode.
  EXPECT_EQ(stream.channels(), 2u);
  EXPECT_EQ(read(stream, 2, result), (std::vector<std::int16_t>{40, 41, 42, 43}));
  EXPECT_EQ(stream.channels(), 1u);
  EXPECT_EQ(read(stream, 2, result), (std::vector<std::int16_t>{44}));
  EXPECT_EQ(result, (CodecStream::Decoded{2, true}));
}

TEST_F(CodecStreamTest, TheLimitStopsAtItsFrameAndAShortBufferGetsNothing) {
  s.packets = {frames(0, 10)};
  CodecStream stream = open();
  std::uint8_t three[3];
  // Three bytes cannot hold one stereo frame, so nothing is written; finished stays false because
  // the stream itself has not ended.
  EXPECT_EQ(stream.decode_packets(three, false, 0), (CodecStream::Decoded{0, false}));
  CodecStream::Decoded result;
  // The limit is a position in the stream, not a number of frames per call: it stops before frame
  // 3, and asking again with the same limit gives nothing.
  EXPECT_EQ(read(stream, 8, result, true, 3), (std::vector<std::int16_t>{0, 0, 1, -1, 2, -2}));
  EXPECT_EQ(result, (CodecStream::Decoded{12, true}));
  EXPECT_TRUE(read(stream, 8, result, true, 3).empty());
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(read(stream, 8, result, true, -1).size(), 0u) << "a negative limit is already reached";
  // The finish caused by a limit is not remembered: the seven frames after it are still there,
  // starting with frame 3.
  EXPECT_EQ(read(stream, 1, result, false, 0), (std::vector<std::int16_t>{3, -3})) << "without the limit it plays on";
}

TEST_F(CodecStreamTest, SeeksFallBackToACoarseSeekOnlyAtTheStart) {
  struct Case {
    const char* what;
    std::uint64_t frame;
    std::optional<std::uint64_t> accurate;
    std::optional<std::uint64_t> coarse;
    bool answer;
    std::vector<CodecSeekMode> modes;
    std::uint64_t position;
  };
  using M = CodecSeekMode;
  // The position becomes the frame the back-end reports, 498 when 500 was asked for. In the last
  // row a coarse seek would succeed but must not be tried, because the target is not 0. A refused
  // seek leaves the position at 2.
  const Case cases[] = {
      {"accurate, landing where the library says", 500, 498, std::nullopt, true, {M::Accurate}, 498},
      {"refused at 0, coarse", 0, std::nullopt, 0, true, {M::Accurate, M::Coarse}, 0},
      {"refused at 0 both ways", 0, std::nullopt, std::nullopt, false, {M::Accurate, M::Coarse}, 2},
      {"refused elsewhere", 300, std::nullopt, 0, false, {M::Accurate}, 2},
  };
  for (const auto& c : cases) {
    s = Script{};
    s.packets = {frames(1, 2), frames(3, 2)};
    CodecStream stream = open();
    CodecStream::Decoded result;
    // Uses up the first packet exactly, so the position is 2 before the seek and the second packet
    // is still queued.
    read(stream, 2, result);
    s.accurate_reach = c.accurate;
    s.coarse_reach = c.coarse;
    EXPECT_EQ(stream.seek(c.frame), c.answer) << c.what;
    std::vector<M> modes;
    for (const auto& [frame, mode] : s.seeks) modes.push_back(mode);
    EXPECT_EQ(modes, c.modes) << c.what;
    EXPECT_EQ(stream.position(), c.position) << c.what;
    EXPECT_EQ(s.resets, 1) << c.what << ": the decoder is reset before seeking";
    EXPECT_EQ(read(stream, 8, result), (std::vector<std::int16_t>{3, -3, 4, -4}))
        << c.what << ": what was pending is dropped, the next packet plays";
  }
}

TEST_F(CodecStreamTest, ASeekAfterTheEndPlaysAgain) {
  s.packets = {frames(1, 1)};
  CodecStream stream = open();
  CodecStream::Decoded result;
  read(stream, 4, result);
  ASSERT_TRUE(result.finished);
  s.accurate_reach = 0;
  // Queued again by hand, since the scripted seek does not bring back packets already taken.
  s.packets = {frames(1, 1)};
  ASSERT_TRUE(stream.seek(0));
  EXPECT_EQ(read(stream, 1, result), (std::vector<std::int16_t>{1, -1}));
  // The single frame fills the buffer, so the call returns before it meets the end of the script.
  EXPECT_FALSE(result.finished);
}

}  // namespace
}  // namespace corvalen::audio
