// The tone source other audio tests measure against must itself be right.
#include "support/audio/tone_decoder.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace corvalen::test {
namespace {

using audio::AudioFormat;
using audio::Bytes;
using audio::SampleFormat;

// Returns the raw bits without sign extension, so signed samples need a cast by the caller. The
// size may be at most 4: bytes 00 40 give 0x4000 = 16384.
std::uint32_t read_le(const Bytes& bytes, std::size_t offset, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

TEST(ToneDecoder, DeliversTheSineInEveryType) {
  // Frequency a quarter of the rate: frame 1 of channel 0 is the peak.
  struct Case {
    SampleFormat type;
    std::uint32_t peak;
    std::uint32_t zero;
  };
  // The peaks are half of full scale: 0.5 * 127 rounds to 64, and the unsigned types add their
  // midpoint, as in 128 + 64 = 192. Floats are compared by bit pattern so that one reader serves
  // all types.
  const Case cases[] = {
      {SampleFormat::S8, 64, 0},
      {SampleFormat::U8, 192, 128},
      {SampleFormat::S16, 16384, 0},
      {SampleFormat::U16, 49152, 32768},
      {SampleFormat::S32, 1073741824, 0},
      {SampleFormat::U32, 3221225472u, 2147483648u},
      {SampleFormat::F32, std::bit_cast<std::uint32_t>(0.5f), std::bit_cast<std::uint32_t>(0.0f)},
  };
  for (const Case& c : cases) {
    const ToneSpec spec{{8000, 2, c.type}, 4, 2000};
    ToneDecoder decoder(spec);
    const std::size_t size = audio::sample_size(c.type);
    // Three bytes more than the four-frame tone needs; fill must report only the bytes of the
    // tone.
    Bytes out(4 * 2 * size + 3);
    ASSERT_EQ(decoder.fill(out), static_cast<std::int32_t>(4 * 2 * size)) << int(c.type);
    EXPECT_EQ(read_le(out, 0, size), c.zero) << int(c.type);
    EXPECT_EQ(read_le(out, 2 * size, size), c.peak) << "frame 1, channel 0: " << int(c.type);
    EXPECT_EQ(read_le(out, size, size), c.peak) << "channel 1 is a quarter period ahead: " << int(c.type);
    EXPECT_TRUE(decoder.is_finished());
    EXPECT_EQ(decoder.fill(out), 0);
  }
}

TEST(ToneDecoder, OpensFromItsFile) {
  const ToneSpec spec{{22050, 6, SampleFormat::S16}, 0, 1000};
  ToneDecoder decoder;
  EXPECT_TRUE(decoder.is_finished()) << "unopened";
  ASSERT_TRUE(decoder.open(tone_file(spec)));
  EXPECT_EQ(decoder.format(), spec.format);
  EXPECT_FALSE(decoder.set_format(AudioFormat{}));
  // Six channels of 16 bits make 12-byte frames, so 12005 bytes hold 1000 frames and 5 bytes that
  // stay unused.
  Bytes out(12 * 1000 + 5);
  EXPECT_EQ(decoder.fill(out), 12000) << "whole frames only";
  EXPECT_FALSE(decoder.is_finished()) << "0 frames is endless";
  EXPECT_EQ(decoder.ticks(), 1000);
  // Frame 7 begins at byte 84. The cast restores the sign that read_le leaves out.
  EXPECT_EQ(static_cast<std::int16_t>(read_le(out, 12 * 7, 2)), std::lround(tone_value(spec, 7, 0) * 32767.0));

  Bytes bad_type = tone_file(spec);
  bad_type[10] = 7;
  EXPECT_EQ(decoder.open(bad_type).error(), audio::AudioError::decode("unknown tone sample type 7"));
}

TEST(ToneDecoder, SeeksInFrames) {
  struct Case {
    std::uint32_t frames;
    std::int64_t offset;
    vfs::SeekFrom origin;
    bool moved;
    std::int64_t position;
  };
  // Each case starts at frame 10.
  const Case cases[] = {
      {100, 5, vfs::SeekFrom::Start, true, 5},        {100, 100, vfs::SeekFrom::Start, true, 100},
      {100, 101, vfs::SeekFrom::Start, false, 10},    {100, -1, vfs::SeekFrom::Start, false, 10},
      {100, -10, vfs::SeekFrom::Current, true, 0},    {100, -11, vfs::SeekFrom::Current, false, 10},
      {100, 0, vfs::SeekFrom::End, true, 100},        {100, -30, vfs::SeekFrom::End, true, 70},
      {0, 1000000, vfs::SeekFrom::Current, true, 1000010}, {0, 0, vfs::SeekFrom::End, false, 10},
  };
  for (const Case& c : cases) {
    ToneDecoder decoder(ToneSpec{{8000, 1, SampleFormat::S8}, c.frames, 100});
    ASSERT_TRUE(decoder.seek(10, vfs::SeekFrom::Start));
    // Positions from 0 up to and including the frame count are allowed, and a refused seek leaves
    // the decoder at frame 10. An endless tone has no upper limit, but it also has no end to seek
    // from.
    EXPECT_EQ(decoder.seek(c.offset, c.origin), c.moved) << c.offset;
    EXPECT_EQ(decoder.tell(), c.position) << c.offset;
  }
}

TEST(ToneDecoder, LoopsThroughTheLoopingRead) {
  ToneDecoder decoder(ToneSpec{{8000, 1, SampleFormat::S8}, 3, 100});
  decoder.set_looping(true);
  // With one byte per frame, 7 bytes take the 3-frame tone as 3 + 3 + 1: two wraps, and a position
  // of 1 afterwards. Byte 3 is the first frame of the second pass.
  Bytes out(7);
  EXPECT_EQ(decoder.decode(out), 7);
  EXPECT_EQ(decoder.loop_count(), 2);
  EXPECT_EQ(out[3], out[0]);
  EXPECT_EQ(decoder.tell(), 1);
  EXPECT_TRUE(decoder.rewind());
  EXPECT_EQ(decoder.tell(), 0);
}

}  // namespace
}  // namespace corvalen::test
