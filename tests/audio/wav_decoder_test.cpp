/*
 * Builds sound files in memory from known samples, decodes them and compares the result with the
 * source, the expected loop or the expected error. WAV, AIFF and FLAC all go through the same
 * decoder class, which tells them apart by their bytes; the chunk and metadata readers are also
 * called directly on edited or damaged files. Loop windows are half open, in frames. With looping
 * off, the first pass runs from frame 0 to the loop's end, and a rewind continues from the loop's
 * start.
 */
#include "audio/decoders/wav/wav_decoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/decoders/wav/aiff_reader.hpp"
#include "audio/decoders/wav/flac_metadata.hpp"
#include "audio/decoders/wav/riff_loop.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/encoders.hpp"
#include "support/audio/sampled_files.hpp"

namespace corvalen::audio {
namespace {

using test::ByteVector;

// Built on first use and shared by the tests, which get it as const and so cannot change it for
// one another.
const test::WavSound& short_melody() {
  static const test::WavSound sound = test::melody(22050, 2, 0.25);
  return sound;
}

AudioResult<void> open(WavDecoder& decoder, const ByteVector& bytes) { return decoder.open(Bytes(bytes)); }

// Starts from the default options, so a table of cases names just the fields that differ. A
// template, because the cases pass lambdas of different types.
template <typename Edit>
test::AiffOptions aiff(Edit edit) {
  test::AiffOptions options;
  edit(options);
  return options;
}

TEST(WavDecoder, OpenRefusesWhatIsNoWavAiffOrFlac) {
  struct Case {
    ByteVector bytes;
    const char* message;
  };
  // Three bytes are too few for a container tag; the other file is long enough but carries the tag
  // of Ogg.
  const Case cases[] = {
      {{'R', 'I', 'F'}, "WAV/FLAC/AIFF: file too small"},
      {{'O', 'g', 'g', 'S', 0, 0, 0, 0}, "WAV/FLAC/AIFF: unrecognized header"},
  };
  for (const auto& c : cases) {
    WavDecoder decoder;
    const auto opened = open(decoder, c.bytes);
    ASSERT_FALSE(opened.has_value()) << c.message;
    EXPECT_EQ(opened.error(), AudioError::decode(c.message));
    EXPECT_EQ(decoder.error_text(), c.message);
    std::vector<std::uint8_t> out(8);
    // A failed open must not look like a finished sound, for which fill gives 0.
    EXPECT_EQ(decoder.fill(out), -1) << "no source";
  }
}

TEST(WavDecoder, IntegerAndFloatWavesDecodeToTheirSource) {
  const auto& sound = short_melody();
  // 12 and 20 bits do not fill their bytes. The expected samples are the source after being stored
  // at that depth, so the low bits that 8 and 12 bits lose are lost on both sides.
  for (const std::uint16_t bits : {8, 12, 16, 20, 24, 32}) {
    WavDecoder decoder;
    ASSERT_TRUE(open(decoder, test::wav_file(sound, bits)).has_value()) << bits;
    EXPECT_EQ(decoder.type_name(), "wav");
    EXPECT_EQ(decoder.format(), (AudioFormat{22050, 2, SampleFormat::S16}));
    std::vector<std::int16_t> expected;
    for (const auto s : sound.samples) expected.push_back(test::stored_at_depth(s, bits));
    EXPECT_EQ(test::fill_to_end(decoder), expected) << bits << " bits";
  }
  WavDecoder decoder;
  ASSERT_TRUE(open(decoder, test::float_wav_file(sound)).has_value());
  std::vector<std::int16_t> expected;
  // The divisor and the factor differ, so samples do not all come back unchanged: 16384 becomes
  // 0.5, then 16383.5, and is cut to 16383.
  for (const auto s : sound.samples) expected.push_back(static_cast<std::int16_t>(s / 32768.0f * 32767.0f));
  EXPECT_EQ(test::fill_to_end(decoder), expected) << "floats scale by 32767 and truncate";
}

TEST(WavDecoder, TheSamplerLoopEndIsInclusive) {
  struct Case {
    const char* what;
    ByteVector file;
    LoopWindow expected;
  };
  test::WavSound stereo{44100, 2, std::vector<std::int16_t>(500, 0)};  // 1000 data bytes
  test::WavSound mono{44100, 1, std::vector<std::int16_t>(1000, 0)};
  // The sampler chunk names the last frame played, while a LoopWindow ends one past it: 199
  // becomes 200. The stereo file's 500 samples are 250 frames, where the end of 10000 is cut.
  const Case cases[] = {
      {"frames 100..199", test::wav_file(mono, 16, test::SmplLoop{100, 199}), {100, 200, true}},
      {"an end past the data is cut to it", test::wav_file(stereo, 16, test::SmplLoop{0, 10000}), {0, 250, true}},
      {"no sampler chunk", test::wav_file(stereo, 16), {0, -1, false}},
  };
  for (const auto& c : cases) {
    const auto info = scan_riff_loop_chunk(c.file);
    ASSERT_TRUE(info.has_value()) << c.what;
    EXPECT_EQ(info->loop, c.expected) << c.what;
  }
  WavDecoder decoder;
  // The decoder must report the same window as the scan above.
  ASSERT_TRUE(open(decoder, cases[0].file).has_value());
  EXPECT_EQ(decoder.loop_points(), (LoopWindow{100, 200, true}));
}

TEST(WavDecoder, TheRiffWalkSurvivesHugeAndShortChunks) {
  test::WavSound mono{8000, 1, std::vector<std::int16_t>(100, 7)};
  auto file = test::wav_file(mono, 16, test::SmplLoop{10, 19});
  // A chunk claiming nearly 4 GiB: in 32-bit offsets the walk would wrap
  // back to its start for ever.
  ByteVector huge{'j', 'u', 'n', 'k', 0xf8, 0xff, 0xff, 0xff};
  // Offset 12 is right behind the RIFF header, so every other chunk comes after the huge one. Its
  // size of 0xFFFFFFF8 plus the 8 bytes of its own header is exactly 2^32, which is 0 in 32 bits.
  file.insert(file.begin() + 12, huge.begin(), huge.end());
  const auto info = scan_riff_loop_chunk(file);
  ASSERT_TRUE(info.has_value());
  EXPECT_FALSE(info->loop.has_loop) << "the chunks behind the huge one are out of reach";
  // Eleven bytes, one short of a RIFF header, give no result at all, unlike a whole file without a
  // loop, which gives one with has_loop false.
  EXPECT_FALSE(scan_riff_loop_chunk(ByteVector{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}).has_value());
  auto short_smpl = test::wav_file(mono, 16);
  // A sampler chunk has 36 fixed bytes and 24 for each loop, so 59 bytes are one short of holding
  // a loop.
  test::append_chunk(short_smpl, "smpl", ByteVector(59, 1), false);
  EXPECT_FALSE(scan_riff_loop_chunk(short_smpl)->loop.has_loop) << "a sampler chunk without a whole loop";
}

TEST(WavDecoder, CompressedWavesPlayThroughTheCodecLibraryWithTheirLoop) {
  const test::WavSound sound = test::melody(22050, 1, 0.5);
  for (const auto codec : {test::SndfileCodec::ImaAdpcm, test::SndfileCodec::MsAdpcm, test::SndfileCodec::Alaw,
                           test::SndfileCodec::Ulaw}) {
    auto file = test::sndfile_encode(sound, codec);
    ASSERT_TRUE(file.has_value());
    // Frames 1000..2999; the compressed data does not tell the total.
    test::append_chunk(*file, "smpl", test::smpl_chunk_body({1000, 2999}), false);
    WavDecoder decoder;
    ASSERT_TRUE(open(decoder, *file).has_value()) << static_cast<int>(codec);
    EXPECT_EQ(decoder.loop_points(), (LoopWindow{1000, 3000, true}));
    const auto decoded = test::fill_to_end(decoder);
    EXPECT_EQ(decoded.size(), 3000u) << "the first pass stops at the loop end";
    // These codecs lose detail, so the result is held to a signal-to-noise ratio rather than to
    // equal samples.
    EXPECT_GT(test::snr_db(sound.samples, decoded, 1, 0), 20.0) << static_cast<int>(codec);
    // Rewinding goes to the loop's start at frame 1000, not to 0, which leaves 3000 - 1000 = 2000
    // frames.
    ASSERT_TRUE(decoder.rewind());
    EXPECT_EQ(decoder.tell(), 1000);
    EXPECT_EQ(test::fill_to_end(decoder).size(), 2000u);
  }
}

TEST(WavDecoder, ASeekPastThePcmEndFinishesTheNextFill) {
  test::WavSound mono{8000, 1, std::vector<std::int16_t>(1000, 5)};
  WavDecoder decoder;
  ASSERT_TRUE(open(decoder, test::wav_file(mono, 16)).has_value());
  // This seek relative to the current position is refused, while one from the start may point past
  // the 1000 frames.
  EXPECT_FALSE(decoder.seek(10, vfs::SeekFrom::Current));
  EXPECT_TRUE(decoder.seek(5000, vfs::SeekFrom::Start));
  std::vector<std::uint8_t> out(64);
  EXPECT_EQ(decoder.fill(out), 0);
  EXPECT_TRUE(decoder.is_finished());
  // tell gives the position asked for, not one cut to the sound's length.
  EXPECT_EQ(decoder.tell(), 5000);
}

TEST(WavDecoder, AnEmptyLoopWindowPlaysEndlessSilence) {
  test::WavSound mono{8000, 1, std::vector<std::int16_t>(1000, 5)};
  WavDecoder decoder;
  // The inclusive end 399 becomes 400, equal to the start, so the loop has no frames.
  ASSERT_TRUE(open(decoder, test::wav_file(mono, 16, test::SmplLoop{400, 399})).has_value());
  ASSERT_EQ(decoder.loop_points(), (LoopWindow{400, 400, true}));
  EXPECT_EQ(test::fill_to_end(decoder).size(), 400u) << "the first pass plays up to the loop";
  // A loop without frames never moves forward, so filling a buffer from it could go on for ever;
  // the decoder writes zeros instead. Every source sample is 5, so one that slipped through would
  // show.
  decoder.set_looping(true);
  const auto looped = test::looping_read(decoder, 3000);
  EXPECT_TRUE(std::all_of(looped.samples.begin(), looped.samples.end(), [](std::int16_t s) { return s == 0; }));
  EXPECT_FALSE(decoder.is_finished());
}

TEST(AiffReader, TheExtendedRateConvertsSaturating) {
  struct Case {
    // An 80-bit extended float, big-endian: a sign bit, a 15-bit exponent biased by 0x3FFF and a
    // 64-bit mantissa with its leading 1 stored. For 0x400E the exponent is 15, so the mantissa's
    // top 16 bits, 0xAC44, are the whole part: 44100.
    std::array<std::uint8_t, 10> stored;
    std::uint32_t rate;
  };
  const Case cases[] = {
      {{0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 44100},
      {{0x40, 0x0B, 0xFA, 0, 0, 0, 0, 0, 0, 0}, 8000},
      {{0x40, 0x00, 0xC0, 0, 0, 0, 0, 0, 0, 0}, 3},  // 1.5 x 2
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{0xC0, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 0},  // negative
      {{0x40, 0x40, 0x80, 0, 0, 0, 0, 0, 0, 0}, 4294967295u},  // 2^65
      {{0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, 4294967295u},  // infinity
      {{0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // NaN
      {{0x3F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0}, 1},  // 0.5 rounds away from zero
  };
  // Rates too large for 32 bits stop at the maximum; zero, negative values and NaN give 0, which
  // read_aiff refuses as an invalid COMM chunk.
  for (const auto& c : cases) EXPECT_EQ(aiff_sample_rate(c.stored), c.rate) << int(c.stored[0]) << " " << int(c.stored[1]);
}

TEST(AiffReader, SamplesOfEveryWidthAndByteOrder) {
  const auto& sound = short_melody();
  // NONE and twos store big-endian samples, sowt little-endian ones. All must decode to the same
  // source.
  for (const auto& [form, compression] : {std::pair{"AIFF", "NONE"}, std::pair{"AIFC", "twos"}, std::pair{"AIFC", "sowt"}}) {
    for (const std::uint16_t bits : {8, 16, 24, 32}) {
      WavDecoder decoder;
      const auto options = aiff([&](test::AiffOptions& o) {
        o.form = form;
        o.compression = compression;
        o.bits = bits;
      });
      ASSERT_TRUE(open(decoder, test::aiff_file(sound, options)).has_value()) << form << compression << bits;
      EXPECT_EQ(decoder.type_name(), "aiff");
      EXPECT_EQ(decoder.format(), (AudioFormat{22050, 2, SampleFormat::S16}));
      std::vector<std::int16_t> expected;
      for (const auto s : sound.samples) expected.push_back(test::stored_at_depth(s, bits));
      EXPECT_EQ(test::fill_to_end(decoder), expected) << form << " " << compression << " " << bits;
    }
  }
}

TEST(AiffReader, RefusedFiles) {
  const test::WavSound sound{8000, 1, std::vector<std::int16_t>(10, 1)};
  auto no_sound = test::aiff_file(sound);
  no_sound.resize(no_sound.size() - 28);  // drop the SSND chunk
  auto form_type = test::aiff_file(sound);
  // Byte 11 is the last letter of the form type, which becomes AIFX behind an intact FORM tag.
  form_type[11] = 'X';
  struct Case {
    ByteVector file;
    const char* message;
  };
  const Case cases[] = {
      {test::aiff_file(sound, aiff([](auto& o) {
         o.form = "AIFC";
         o.compression = "fl32";
       })),
       "unsupported AIFC compression: fl32"},
      {test::aiff_file(sound, aiff([](auto& o) { o.rate_bytes = std::vector<std::uint8_t>(10, 0); })), "AIFF invalid COMM chunk"},
      {test::aiff_file(sound, aiff([](auto& o) { o.bits = 40; })), "AIFF unsupported bit depth: 40"},
      {no_sound, "AIFF missing SSND chunk"},
      {form_type, "unsupported FORM container"},
      {{'F', 'O', 'R', 'M', 0, 0}, "invalid AIFF header"},
  };
  for (const auto& c : cases) {
    const auto track = read_aiff(c.file);
    ASSERT_FALSE(track.has_value()) << c.message;
    EXPECT_EQ(track.error(), AudioError::decode(c.message));
  }
}

TEST(AiffReader, TheSustainLoopComesFromItsMarkers) {
  const test::WavSound sound{8000, 1, std::vector<std::int16_t>(1000, 1)};
  struct Case {
    const char* what;
    test::AiffOptions options;
    LoopWindow expected;
  };
  // A marker is an id, a frame position and a name. Id 1 appears twice, and the first, at 100,
  // counts. Positions lie between frames, so the end of 700 is used as it is, without the 1 added
  // for a WAV sampler loop.
  const std::vector<test::AiffMarker> markers{{1, 100, "begin"}, {2, 700, "end!"}, {1, 300, ""}};
  const auto with = [&](std::optional<std::pair<std::uint16_t, std::uint16_t>> sustain) {
    return aiff([&](test::AiffOptions& o) {
      o.markers = markers;
      o.sustain = sustain;
    });
  };
  // The two missing markers differ: without a begin there is no loop, without an end the loop runs
  // to the sound's 1000 frames.
  const Case cases[] = {
      {"begin and end", with({{1, 2}}), {100, 700, true}},
      {"no begin marker", with({{9, 2}}), {0, -1, false}},
      {"no end marker loops to the end", with({{1, 9}}), {100, 1000, true}},
      {"no sustain loop", with(std::nullopt), {0, -1, false}},
  };
  for (const auto& c : cases) {
    const auto track = read_aiff(test::aiff_file(sound, c.options));
    ASSERT_TRUE(track.has_value()) << c.what;
    EXPECT_EQ(track->loop, c.expected) << c.what;
  }
}

TEST(AiffReader, HeaderCountsReserveOnlyWhatTheBytesHold) {
  // COMM claims 2^32 - 1 frames of 65535 channels, MARK 65535 markers: the
  // reader takes what the bytes hold and allocates no more.
  const test::WavSound sound{8000, 1, std::vector<std::int16_t>(10, 1)};
  auto file = test::aiff_file(sound, aiff([](test::AiffOptions& o) {
                                // The marker and the loop put a MARK chunk in the file for the
                                // edit below.
                                o.markers = {{1, 2, ""}};
                                o.sustain = {{1, 1}};
                              }));
  const auto find = [&](std::string_view id) {
    // Gives the offset of the chunk's body, past the 4 bytes of its id and the 4 of its size.
    return std::search(file.begin(), file.end(), id.begin(), id.end()) - file.begin() + 8;
  };
  const auto comm = find("COMM");
  // COMM starts with 2 bytes for the channels and 4 for the frames. The chunk's own size stays
  // correct, so the walk still finds the later chunks.
  file[comm] = 0xFF;
  file[comm + 1] = 0xFF;
  std::fill_n(file.begin() + comm + 2, 4, 0xFF);
  const auto mark = find("MARK");
  file[mark] = 0xFF;
  file[mark + 1] = 0xFF;
  const auto track = read_aiff(file);
  ASSERT_TRUE(track.has_value());
  EXPECT_EQ(track->samples.size(), 0u) << "10 samples make no frame of 65535 channels";
  // The size alone would not show a reserve made from the claimed counts; the capacity does.
  EXPECT_LE(track->samples.capacity(), 10u);
}

TEST(FlacDecoder, DecodesToItsSourceWithTheCommentLoop) {
  const test::WavSound sound = test::melody(44100, 2, 0.5);
  WavDecoder decoder;
  ASSERT_TRUE(open(decoder, test::flac_encode(sound, {"LOOPSTART=4410", "LOOPLENGTH=8820"})).has_value());
  EXPECT_EQ(decoder.type_name(), "flac");
  EXPECT_EQ(decoder.format(), (AudioFormat{44100, 2, SampleFormat::S16}));
  // The second tag is a length, so the end is 4410 + 8820 = 13230.
  EXPECT_EQ(decoder.loop_points(), (LoopWindow{4410, 13230, true}));
  const auto first = test::fill_to_end(decoder, 1000);
  // Frames count both channels, so the sample offsets are twice the frame numbers.
  EXPECT_EQ(first, std::vector<std::int16_t>(sound.samples.begin(), sound.samples.begin() + 13230 * 2));
  ASSERT_TRUE(decoder.rewind());
  const auto again = test::fill_to_end(decoder, 777);
  EXPECT_EQ(again, std::vector<std::int16_t>(sound.samples.begin() + 4410 * 2, sound.samples.begin() + 13230 * 2))
      << "the loop starts on its frame";
  // Without loop tags the same sound plays to its end.
  WavDecoder whole;
  ASSERT_TRUE(open(whole, test::flac_encode(sound)).has_value());
  EXPECT_EQ(test::fill_to_end(whole), sound.samples);
}

TEST(FlacDecoder, ALoopWithoutEndStopsAtTheCountedLength) {
  const test::WavSound sound = test::melody(8000, 1, 0.5);
  const auto file = test::flac_encode(sound, {"LOOPSTART=100"}, false);
  // A total of 0 in STREAMINFO means the length is unknown, so the loop's end cannot come from
  // there.
  ASSERT_EQ(read_flac_metadata(file).total, 0) << "the fixture leaves STREAMINFO's length open";
  WavDecoder decoder;
  ASSERT_TRUE(open(decoder, file).has_value());
  // Half a second at 8000 Hz is 4000 frames, which the decoder has to find from the audio data.
  EXPECT_EQ(decoder.loop_points(), (LoopWindow{100, 4000, true}));
  EXPECT_EQ(test::fill_to_end(decoder), sound.samples);
}

TEST(FlacMetadata, TheWalkReadsTheLengthAndTheTags) {
  struct Case {
    const char* what;
    ByteVector file;
    test::FlacBlock block;
  };
  const auto comments = test::vorbis_comment_list("x", {"LOOPSTART=5", "LOOPEND=9"});
  // Block type 0 is STREAMINFO, 1 is padding and 4 holds the Vorbis comments. The length needs 33
  // bits, so a reader that kept 32 would lose its top bit.
  const test::FlacBlock info{0, test::flac_streaminfo(44100, 2, 0x123456789ull)};
  const test::FlacBlock padding{1, ByteVector(10, 0)};
  const test::FlacBlock tags{4, comments};
  const test::FlacBlock blocks[] = {info, padding, tags};
  // Padding is the last block of this list and is marked so. The tags are then added behind it
  // without their own 4-byte fLaC signature.
  auto after_last = test::flac_metadata(std::span(blocks).first(2));
  const auto tail = test::flac_metadata(std::span(blocks).subspan(2));
  after_last.insert(after_last.end(), tail.begin() + 4, tail.end());
  EXPECT_EQ(read_flac_metadata(test::flac_metadata(blocks)).total, 0x123456789);
  // The empty middle field is the length, which no tag gave.
  EXPECT_EQ(read_flac_metadata(test::flac_metadata(blocks)).tags, (CommentLoopTags{5, std::nullopt, 9}));
  EXPECT_EQ(read_flac_metadata(after_last).tags, CommentLoopTags{}) << "blocks after the last one are not read";
  // A block length near 2^24 past the end of a short file.
  ByteVector clipped{'f', 'L', 'a', 'C', 0x84, 0xFF, 0xFF, 0xF0};
  clipped.insert(clipped.end(), comments.begin(), comments.end());
  EXPECT_EQ(read_flac_metadata(clipped).tags, (CommentLoopTags{5, std::nullopt, 9})) << "the block is clipped to the data";
  // Three bytes after the signature are one short of a block header, so there is nothing to read
  // and the total stays 0.
  EXPECT_EQ(read_flac_metadata(ByteVector{'f', 'L', 'a', 'C', 0, 0, 0}).total, 0);
}

}  // namespace
}  // namespace corvalen::audio
